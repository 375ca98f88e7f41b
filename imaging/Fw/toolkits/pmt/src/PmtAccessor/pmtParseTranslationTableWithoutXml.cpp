/*
 * Replaces the XML reader when KORVEL_PMT_WITHOUT_XML is defined: the error names the file or, for
 * text, a fixed identifier instead of the whole document.
 */
#include "pmtParseTranslationTable.h"

#ifdef KORVEL_PMT_WITHOUT_XML

#include "PmtError.h"

void pmtParseTranslationTable(PmtTranslationTable &, const ptstring<char> &source, bool fromText) {
  throw PmtError(1302,
                 ptstring<char>("PmtAccessor::load cannot read translation-table XML in this build: ") +
                     (fromText ? ptstring<char>("PmtTranslationTableMemoryBufferID") : source),
                 __FILE__, __LINE__);
}

#endif
