// The verifier's wavelet features of a patch and their ternary codes.
#include <cstdint>
#include <vector>

#include "FDS2Verifier.h"
#include "fdS2Thresholds.h"
#include "haarStep2D.h"
#include "iemRopCopy.h"

namespace fd_s2_verifier_features {

// Gives the smallest power of two not below n: 56 gives 64, and 64 stays 64.
std::int32_t paddedSize(std::int32_t n) {
  std::int32_t padded = 1;
  while (padded < n) padded *= 2;
  return padded;
}

// Band b of levels 1 to 4 (1 H, 1 V, ..., 4 V) in the 64 x 64 layout: the
// start of each band in the feature vector, the last entry one past 4 V.
constexpr std::int32_t kBandStarts[9] = {0, 1024, 2048, 2304, 2560, 2624, 2688, 2704, 2720};

}  // namespace fd_s2_verifier_features

void FDS2Verifier::computeFeatures(const IemTPlane<short> &patch, std::vector<float> &vector,
                                   std::int32_t &count) const {
  patch.checkValid("FDS2Verifier::computeFeatures");
  const std::int32_t h = patch.getRows();
  const std::int32_t w = patch.getCols();
  const std::int32_t paddedRows = fd_s2_verifier_features::paddedSize(h);
  const std::int32_t paddedColumns = fd_s2_verifier_features::paddedSize(w);
  // For 64 x 64 this is 8192 / 3 + 1 = 2731. The six levels write 2730 values, so the last entry
  // is not written here.
  const std::int32_t total = static_cast<std::int32_t>(2LL * paddedRows * paddedColumns / 3) + 1;
  if (static_cast<std::int32_t>(vector.size()) < total) vector.resize(static_cast<std::size_t>(total));

  IemTPlane<float> work(paddedRows, paddedColumns);
  iemRopCopy(patch, work, 0, 0);
  // The border is mirrored without repeating the edge row or column.
  for (std::int32_t i = h; i < paddedRows; ++i) {
    // With h = 56, row 56 copies row 54 and row 63 copies row 47. The padded size is below 2h
    // whenever padding is needed, so the index stays at 0 or above.
    const float *from = work.getRow(2 * h - 2 - i);
    float *to = work.getRow(i);
    for (std::int32_t j = 0; j < w; ++j) to[j] = from[j];
  }
  // This runs over the padded rows too, after they are filled, so the corner gets its values as
  // well.
  for (std::int32_t i = 0; i < paddedRows; ++i) {
    float *row = work.getRow(i);
    for (std::int32_t j = w; j < paddedColumns; ++j) row[j] = row[2 * w - 2 - j];
  }

  float *values = work.getData();
  const std::int32_t levels = paddedRows > 64 && paddedColumns > 64 ? 7 : 6;
  std::int32_t rows = paddedRows;
  std::int32_t columns = paddedColumns;
  std::size_t written = 0;
  for (std::int32_t level = 1; level <= levels; ++level) {
    const std::size_t band = static_cast<std::size_t>(rows / 2) * static_cast<std::size_t>(columns / 2);
    // A side that has shrunk to 1 can't be halved again; a 32 x 64 patch stops after five levels.
    if (band == 0) break;
    haarStep2D(values, rows, columns);
    // The first band values stay in place as input of the next level, and the two bands behind
    // them are kept. At 64 x 64, level 1 fills entries 0 to 2047 and level 2 fills 2048 to 2559,
    // which is the layout kBandStarts relies on.
    for (std::size_t i = 0; i < 2 * band; ++i) vector[written + i] = values[band + i];
    written += 2 * band;
    rows /= 2;
    columns /= 2;
  }
  count = total;
}

void FDS2Verifier::quantize() {
  using fd_s2_verifier_features::kBandStarts;
  for (std::int32_t s = 0; s < kGainSteps; ++s) {
    std::uint8_t *innerCodes = codes.data() + static_cast<std::size_t>(2 * s * codeStride);
    std::uint8_t *outerCodes = codes.data() + static_cast<std::size_t>((2 * s + 1) * codeStride);
    for (std::int32_t b = 0; b < 8; ++b) {
      const std::array<float, 4> &t = kFDS2Thresholds[static_cast<std::size_t>(s)][static_cast<std::size_t>(b)];
      for (std::int32_t p = kBandStarts[b]; p < kBandStarts[b + 1]; ++p) {
        const float v = features[static_cast<std::size_t>(p)];
        // A value equal to the lower threshold gets 1, one equal to the upper gets 2. Codes must
        // stay within 0 to 2, because the score joins eight of them into a base 3 index below
        // 6561.
        innerCodes[p] = static_cast<std::uint8_t>(v < t[1] ? 0 : v < t[2] ? 1 : 2);
        outerCodes[p] = static_cast<std::uint8_t>(v < t[0] ? 0 : v < t[3] ? 1 : 2);
      }
    }
  }
}
