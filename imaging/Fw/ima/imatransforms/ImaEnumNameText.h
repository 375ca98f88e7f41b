// The text form of an attribute enumeration held as a table of names: a
// value is written as its name ("??" past the table) and read back from
// one word that must equal a name exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "ImaError.h"

template <class E, std::size_t N>
void writeEnumName(std::ostream &stream, E value, const char *const (&names)[N]) {
  const auto code = static_cast<std::uint32_t>(value);
  stream << (code < N ? names[code] : "??");
}

// Another word sets the stream failed, then raises ImaError 13 with the
// text; the value stays.
template <class E, std::size_t N>
void readEnumName(std::istream &stream, E &value, const char *const (&names)[N], const char *unknownText,
                  const char *file, std::int32_t line) {
  std::string word;
  stream >> word;
  for (std::size_t i = 0; i < N; ++i)
    if (word == names[i]) {
      value = static_cast<E>(i);
      return;
    }
  stream.setstate(std::ios::failbit);
  throw ImaError(13, unknownText, file, line);
}
