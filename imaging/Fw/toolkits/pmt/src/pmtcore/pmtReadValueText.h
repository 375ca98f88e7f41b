// One value of T read from a facet record's text (or any narrow text) by
// its text form; a text that does not read gives T's zero value, never an
// undetermined one.
#pragma once

#include <string>

#include "PmtValueTraits.h"
#include "ptstring.h"

template <class T>
T pmtReadValueText(const ptstring<char> &text) {
  PmtTextReader in(std::string(text.c_str(), text.length()));
  T value{};
  PmtValueTraits<T>::read(in, value);
  return value;
}
