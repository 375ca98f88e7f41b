#include "pmtParseTranslationTable.h"

#include "PmtTranslationTableSAX2Handler.h"
#include "pmtParseXml.h"

void pmtParseTranslationTable(PmtTranslationTable &table, const ptstring<char> &source, bool fromText) {
  PmtTranslationTableSAX2Handler handler(&table);
  if (fromText) {
    pmtParseXmlText(handler, source);
  } else {
    pmtParseXml(handler, source);
  }
}
