// The metadata items a transform holds by key, and their text form in a
// saved graph: "[]" when empty, otherwise "[ key = value , key = value ]"
// in key order. A value that is not one plain word (blanks, an empty
// value, quotes, backslashes, "]") is written as "..." with \" and \\
// escaped, so every value reads back as it was.
#pragma once

#include <istream>
#include <map>
#include <ostream>

#include "PmtMetadata.h"
#include "PmtTypes.h"
#include "ZnSmartPtr.h"
#include "ptstring.h"

using ImaMetadataMap = std::map<ptstring<char>, ZnSmartPtr<PmtMetadata>>;

// Values as UTF-8 text, a character with no such form as "?"; an entry
// without an item writes "NULL" for its value.
void writeAttributeValue(std::ostream &stream, const ImaMetadataMap &value);
// Adds to the map it is given (an entry already there stays): every value
// goes into a node of the default definition made for its key; a key the
// definition has no node for is passed over.
void readAttributeValue(std::istream &stream, ImaMetadataMap &value);
