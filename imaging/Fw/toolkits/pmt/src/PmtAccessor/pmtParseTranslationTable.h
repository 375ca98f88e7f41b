// Adds the entries of a translation-table XML document, given as its text
// or as a file path, to a table; the caller holds the table lock. Without
// an XML reader (the DLL) any document is refused with PmtError 1302.
#pragma once

#include "ptstring.h"

class PmtTranslationTable;

void pmtParseTranslationTable(PmtTranslationTable &table, const ptstring<char> &source, bool fromText);
