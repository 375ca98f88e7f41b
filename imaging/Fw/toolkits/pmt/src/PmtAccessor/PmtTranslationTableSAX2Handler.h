// Turns translation-table XML into entries. By local name, in document
// order: "ENTRY" with attributes sets the current key (its "Key", or empty
// without one); "TRANSLATION" is ignored; any other element with
// attributes is one location of the current key in the kind that the
// element names ("Location", "Tag", "Type", "Translator"). Element ends
// and text play no part, so a location applies to the latest "ENTRY" start
// wherever it stands.
#pragma once

#include "PmtSAX2DefaultHandler.h"
#include "ptstring.h"

class PmtTranslationTable;

class PmtTranslationTableSAX2Handler : public PmtSAX2DefaultHandler {
 public:
  explicit PmtTranslationTableSAX2Handler(PmtTranslationTable *table) : mTable(table) {}

  void startElement(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) override;

  PmtTranslationTable *mTable;
  ptstring<char> mKey;
};
