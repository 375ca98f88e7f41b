#include <cmath>

#include "piInterfaceState.h"
#include "piReadTableFile.h"
#include "piReturnCode.h"

std::int32_t piLoadTable4096(const std::u16string &path) {
  std::int32_t rows = 0, columns = 0;
  std::unique_ptr<double[]> values;
  if (piReadTableFile(path, rows, columns, values) != 0 ||
      rows != static_cast<std::int32_t>(PIInterfaceState::kTableRows) || columns != 1)
    return kPITableFileUnreadable;
  std::array<std::int16_t, PIInterfaceState::kTableRows> &table = piInterfaceState().beginTable;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The remainder of the truncated value keeps its low 16 bits exactly,
    // also for values beyond any integer type.
    const double low = std::fmod(std::trunc(values[i]), 65536.0);
    table[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(low)));
  }
  return kPISuccess;
}
