#include "AdaptSharpSnrTables.h"

#include <cmath>
#include <new>

#include "ImaError.h"

namespace adapt_sharp_snr_tables {

const char *const kAdaptSharpSnrTablesFile = "imaext/h/ImaAdaptSharpOp";

}  // namespace adapt_sharp_snr_tables

AdaptSharpSnrTables::AdaptSharpSnrTables(const ImaAdaptSharpParams &p)
    : iMin(static_cast<std::int32_t>(std::trunc(500 * p.minSnr + 0.5))),
      iMax(static_cast<std::int32_t>(std::trunc(500 * p.maxSnr + 0.5))) {
  using adapt_sharp_snr_tables::kAdaptSharpSnrTablesFile;
  try {
    sharpness.assign(static_cast<std::size_t>(iMax) + 1, 0.0);
  } catch (const std::bad_alloc &) {
    throw ImaError(11, "couldn't allocate SNR to sharpness LUT.", kAdaptSharpSnrTablesFile, 477);
  }
  for (std::int32_t i = 0; i <= iMax; ++i)
    sharpness[i] = i <= iMin ? p.minSharpeningFactor
                             : (p.maxSharpeningFactor - p.minSharpeningFactor) * (i - iMin) / (iMax - iMin) +
                                   p.minSharpeningFactor;
  sharpness[iMax] = p.maxSharpeningFactor;
  const auto entries = static_cast<std::int32_t>(std::trunc(100 * p.maxSnr * p.maxSnr + 0.5)) + 1;
  try {
    snrIndex.assign(static_cast<std::size_t>(entries), 0);
  } catch (const std::bad_alloc &) {
    throw ImaError(11, "couldn't allocate sqrt LUT.", kAdaptSharpSnrTablesFile, 491);
  }
  for (std::int32_t j = 0; j < entries; ++j)
    snrIndex[j] = static_cast<std::int32_t>(std::trunc(500 * std::sqrt(0.01 * j) + 0.5));
}
