/*
 * Allocates a zeroed kernel; a negative row or column count is taken as 0 and leaves it without
 * values.
 */
#include "VoraFilter.h"

VoraFilter::VoraFilter(std::int16_t rowCount, std::int16_t columnCount)
    : rows(rowCount < 0 ? std::int16_t{0} : rowCount),
      columns(columnCount < 0 ? std::int16_t{0} : columnCount),
      count(static_cast<std::int32_t>(rows) * columns) {
  data.reset(new float[static_cast<std::size_t>(count)]());
}
