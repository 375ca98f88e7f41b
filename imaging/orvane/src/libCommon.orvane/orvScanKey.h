// Parameter-file keys that each name one number field of a record, and the
// value of a line scanned into the field its key names.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "orvScanNumber.h"

template <class Record, class T>
struct OrvNumberKey {
  const char *name;
  T Record::*field;
};

// 1 when the name is one of the keys and its value read into the field, -1
// when the value does not read (the field keeps its value), 0 when the name
// is none of the keys.
template <class Record, class T, std::size_t N>
int orvScanKey(const OrvNumberKey<Record, T> (&keys)[N], Record &record, const char *name, const char *value) {
  for (const OrvNumberKey<Record, T> &key : keys)
    if (std::strcmp(name, key.name) == 0) return orvScanNumber(value, record.*key.field) ? 1 : -1;
  return 0;
}

// A text value to the end of its line without trailing blanks and line
// ends, so that a file saved with CR LF line ends reads as one saved with LF.
inline std::string orvTextToLineEnd(const char *value) {
  std::string text(value);
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}
