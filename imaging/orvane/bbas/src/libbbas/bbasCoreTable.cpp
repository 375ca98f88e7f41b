/*
 * Fills the whole table with the far value, then overwrites the flat start and the cosine fall.
 */
#include "bbasCoreTable.h"

#include <algorithm>
#include <cmath>

IemLinearArray bbasCoreTable(std::int32_t core, std::int32_t far, std::int32_t near, double pi) {
  core = std::clamp(core, 1, kBBASCoreTableSize - 1);
  // Core 208 gives trunc(26.48) - 18 = 8; core 16 would go negative and is held at 0.
  const std::int32_t knee = std::max(static_cast<std::int32_t>(core * 0.1273) - 18, 0);
  IemLinearArray table(kBBASCoreTableSize, static_cast<double>(far));
  for (std::int32_t i = 0; i <= knee; ++i) table.at(i) = near;
  for (std::int32_t i = knee + 1; i < core; ++i)
    table.at(i) = std::trunc((std::cos(pi * (i - knee) / (core - knee)) + 1.0) * (128 - far) * 0.5 + far);
  return table;
}
