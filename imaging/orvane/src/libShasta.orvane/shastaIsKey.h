// Parameter-file keys of the Shasta tables are the fields' names
// lower-cased; names arrive lower-cased from the reader.
#pragma once

inline bool shastaIsKey(const char *name, const char *field) {
  for (; *name != '\0' && *field != '\0'; ++name, ++field) {
    const char c = *field >= 'A' && *field <= 'Z' ? static_cast<char>(*field - 'A' + 'a') : *field;
    if (*name != c) return false;
  }
  return *name == '\0' && *field == '\0';
}
