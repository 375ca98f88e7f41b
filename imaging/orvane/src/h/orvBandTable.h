// Tables that noise operands carry band after band: `rows` entries per band
// and `columns` bands, entry r of band b at r + b x rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <new>
#include <ostream>
#include <vector>

#include "OrvDump.h"

// The caller's rows x columns values into `table` (empty for no values or
// no data); false when the copy cannot be allocated.
template <class T>
bool orvCopyBandTable(std::int32_t rows, std::int32_t columns, const T *values, std::vector<T> &table) {
  table.clear();
  if (values == nullptr || rows <= 0 || columns <= 0) return true;
  try {
    table.assign(values, values + static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

// Whether a table read back is as large as its counts say (or empty).
template <class T>
bool orvBandTableFits(std::int32_t rows, std::int32_t columns, const std::vector<T> &table) {
  if (table.empty()) return true;
  return rows > 0 && columns > 0 && table.size() == static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}

// "NULL" for no table; at a detailed dump one line per entry, its number in
// five places, ": " and each band's value in four places and a blank;
// otherwise the dump's short text.
template <class T>
void orvPrintBandTable(std::ostream &stream, std::int32_t rows, std::int32_t columns, const std::vector<T> &table) {
  if (table.empty()) {
    stream << "NULL" << std::endl;
    return;
  }
  if (!OrvDump::isDetailed()) {
    stream << orvNotDumpedText() << std::endl;
    return;
  }
  stream << std::endl;
  for (std::int32_t row = 0; row < rows; ++row) {
    stream << std::setw(5) << row << ": ";
    for (std::int32_t band = 0; band < columns; ++band)
      stream << std::setw(4) << +table[static_cast<std::size_t>(row) + static_cast<std::size_t>(band) * rows] << " ";
    stream << std::endl;
  }
}
