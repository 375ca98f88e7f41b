#include "draRebin.h"

// Sums wrap as 32-bit words: counts from outside the library must not make
// the arithmetic undefined.
std::int32_t draRebin(const std::int32_t *hist, std::int32_t binFactor, std::int32_t nLargeBins,
                      std::int32_t *largeHist, std::int32_t *cumHist) {
  std::uint32_t running = 0;
  for (std::int32_t k = 0; k < nLargeBins; ++k) {
    std::uint32_t sum = 0;
    for (std::int32_t j = 0; j < binFactor; ++j) sum += static_cast<std::uint32_t>(hist[k * binFactor + j]);
    running += sum;
    largeHist[k] = static_cast<std::int32_t>(sum);
    cumHist[k] = static_cast<std::int32_t>(running);
  }
  return static_cast<std::int32_t>(running);
}
