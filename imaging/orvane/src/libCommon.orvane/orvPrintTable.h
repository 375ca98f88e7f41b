// A dumped table: eight entries a line, each right-aligned in four
// characters and followed by a blank, every line started afresh.
#pragma once

#include <cstdint>
#include <iomanip>
#include <ostream>

template <class T>
void orvPrintTable(std::ostream &stream, const T *table, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (i % 8 == 0) stream << "\n";
    stream << std::setw(4) << table[i] << " ";
  }
}
