#include "SbaCodes.h"
#include "SbaEntries.h"

namespace sba_calc_dens {

// A row of the matrix (thousandths) applied to the triple, rounded half away
// from zero and held to the 16-bit range.
std::int16_t rowTimes(const std::int16_t *row, const std::int16_t *triple[3], std::int32_t offset) {
  std::int64_t sum = 0;
  for (std::int32_t k = 0; k < 3; ++k) sum += static_cast<std::int64_t>(row[k]) * *triple[k];
  const std::int64_t magnitude = (sum < 0 ? -sum : sum) + 500;
  std::int64_t value = (sum < 0 ? -(magnitude / 1000) : magnitude / 1000) + offset;
  if (value > 32767) value = 32767;
  if (value < -32768) value = -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace sba_calc_dens

using namespace sba_calc_dens;

extern "C" std::int32_t IMA_CDECL SbaCalcDens(const std::int16_t *red, const std::int16_t *green,
                                               const std::int16_t *blue, std::int32_t, const void *, const void *,
                                               std::int32_t, const std::int16_t *firstMatrix,
                                               const std::int16_t *secondMatrix, std::int32_t offset,
                                               std::int16_t *cell0, std::int16_t *cell1, std::int16_t *cell2,
                                               std::int16_t *cell3, std::int16_t *cell4, std::int16_t *cell5) {
  const std::int16_t *triple[3] = {red, green, blue};
  std::int16_t *cells[6] = {cell0, cell1, cell2, cell3, cell4, cell5};
  if (red == nullptr || green == nullptr || blue == nullptr || firstMatrix == nullptr || secondMatrix == nullptr)
    return kSbaBadArgument;
  for (std::int16_t *cell : cells)
    if (cell == nullptr) return kSbaBadArgument;
  // Both results are computed before any is written: a cell may be one of
  // the triple's own values.
  std::int16_t result[6];
  for (std::int32_t i = 0; i < 3; ++i) {
    result[i] = rowTimes(firstMatrix + 3 * i, triple, offset);
    result[3 + i] = rowTimes(secondMatrix + 3 * i, triple, offset);
  }
  for (std::int32_t i = 0; i < 6; ++i) *cells[i] = result[i];
  return kSbaOk;
}
