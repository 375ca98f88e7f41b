// The translation tables waiting to be loaded before the accessors next
// translate: "default" (the built-in table) or an absolute file path.
// Appended to and emptied only under the toolkit lock.
#pragma once

#include <vector>

#include "ptstring.h"

struct PmtPendingTranslationTable {
  ptstring<char> name;
  ptstring<char> value;
  bool fromText = false;
};

std::vector<PmtPendingTranslationTable> &pmtPendingTranslationTables();

// Nothing for an empty name; "default" as it stands; any other name with
// "\" turned into "/" and, when relative, the current folder put in front.
void pmtQueueTranslationTable(const ptstring<char> &name, const ptstring<char> &value);
