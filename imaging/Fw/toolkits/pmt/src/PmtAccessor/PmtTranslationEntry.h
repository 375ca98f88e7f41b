// One location of one metadata key in one kind of file: the key (a path
// without occurrence indexes), the tag (a number, or a DIG35 element path),
// the stored type name, the location name and the translator name. A
// missing text is empty.
#pragma once

#include "ptstring.h"

struct PmtTranslationEntry {
  ptstring<char> key;
  ptstring<char> tag;
  ptstring<char> type;
  ptstring<char> location;
  ptstring<char> translator;
};
