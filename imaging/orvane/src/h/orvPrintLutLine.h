// One table of a record or operand dump: "<label>" then "NULL" for no
// table; at a dump level that withholds tables the not-dumped text; else a
// line end and the entries eight to a line, each right-aligned in `width`
// characters and followed by a blank, every row ended. Floating entries
// print with `digits` significant digits.
#pragma once

#include <cstdint>
#include <ios>
#include <iomanip>
#include <ostream>

#include "OrvDump.h"

template <class T>
std::ostream &orvPrintLutLine(std::ostream &stream, const char *label, const T *table, std::int32_t count,
                              int width = 4, int digits = 6) {
  stream << label;
  if (table == nullptr) return stream << "NULL\n";
  if (!OrvDump::isDetailed()) return stream << orvNotDumpedText() << "\n";
  const std::streamsize precision = stream.precision(digits);
  for (std::int32_t i = 0; i < count; ++i) {
    if (i % 8 == 0) stream << "\n";
    stream << std::setw(width) << table[i] << " ";
  }
  stream.precision(precision);
  return stream << "\n";
}
