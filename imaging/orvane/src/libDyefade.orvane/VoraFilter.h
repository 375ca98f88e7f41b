// A two-dimensional filter kernel of the dye-fade tone analysis: rows x
// columns float values, row after row, owned by the filter.
#pragma once

#include <cstdint>
#include <memory>

class VoraFilter {
 public:
  // All values 0.
  VoraFilter(std::int16_t rows, std::int16_t columns);

  float *values() { return data.get(); }
  const float *values() const { return data.get(); }
  float &at(std::int32_t row, std::int32_t column) { return data[row * columns + column]; }
  std::int16_t rowCount() const { return rows; }
  std::int16_t columnCount() const { return columns; }
  std::int32_t valueCount() const { return count; }

 private:
  std::unique_ptr<float[]> data;
  std::int16_t rows;
  std::int16_t columns;
  std::int32_t count;
};
