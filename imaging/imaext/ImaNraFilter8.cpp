/*
 * Replaces samples in place by the mean of the star-window samples that lie close to the centre,
 * writing each result at the window's top left. init must come first: it checks the arguments and
 * prepares the window offsets and a table of reciprocals. filterBand then visits the rows, either
 * pixel by pixel with a true division or through filterRowFast, which adds in 16-bit lanes and
 * multiplies by a reciprocal. The sample buffer and sigma table are borrowed, and release only
 * forgets them.
 */
#include "ImaNraFilter8.h"

#include <algorithm>
#include <new>

#include "ImaError.h"

namespace ima_nra_filter8 {

const char *const kImaNraFilter8File = "imaext/ImaNraFilter8";

}  // namespace ima_nra_filter8

ImaNraFilter8::~ImaNraFilter8() { release(); }

void ImaNraFilter8::init(std::int16_t size, std::int32_t pixels, std::int32_t lines, const std::int16_t *sigma,
                         std::int32_t sigmaLength, std::int16_t *buffer) {
  using ima_nra_filter8::kImaNraFilter8File;
  // Clearing first means that a refused argument leaves no buffer set, and filterBand then throws
  // instead of using the previous one.
  release();
  // An even window has no centre: its star would count the vertical twice.
  if (size <= 0 || size % 2 == 0 || pixels <= 0 || lines / pixels < size)
    throw ImaError(13, "Invalid filter8 window size.", kImaNraFilter8File, __LINE__);
  if (lines <= 0) throw ImaError(13, "Invalid buffer line length.", kImaNraFilter8File, __LINE__);
  if (sigma == nullptr) throw ImaError(4, "Invalid aSigma pointer.", kImaNraFilter8File, __LINE__);
  if (sigmaLength <= 0) throw ImaError(13, "Invalid aSigma array length.", kImaNraFilter8File, __LINE__);
  if (buffer == nullptr) throw ImaError(4, "Invalid buffer pointer.", kImaNraFilter8File, __LINE__);
  windowSize = size;
  pixelStride = pixels;
  lineStride = lines;
  aSigma = sigma;
  aSigmaLength = sigmaLength;
  first = current = buffer;
  const std::int32_t n = size, h = size / 2;
  // The centre and 4(n - 1) neighbours, 17 in all for a window of 5. The neighbours are a multiple
  // of four, as filterRowFast's groups require.
  count = static_cast<std::int16_t>(4 * n - 3);
  try {
    // Room for every entry is taken here, so the additions further down cannot run out of memory.
    offsets.reserve(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc &) {
    throw ImaError(4, "Unable to allocate memory for index offsets array.", kImaNraFilter8File, __LINE__);
  }
  try {
    reciprocals.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc &) {
    offsets = std::vector<std::int32_t>();
    throw ImaError(4, "Unable to allocate memory for division table array.", kImaNraFilter8File, __LINE__);
  }
  const auto at = [&](std::int32_t row, std::int32_t column) { offsets.push_back(row * lines + column * pixels); };
  for (std::int32_t r = 0; r < h; ++r) {
    at(r, r);
    at(r, h);
    at(r, n - 1 - r);
  }
  for (std::int32_t c = 0; c < n; ++c)
    if (c != h) at(h, c);
  for (std::int32_t r = h + 1; r < n; ++r) {
    at(r, n - 1 - r);
    at(r, h);
    at(r, r);
  }
  // The centre must stay last: centreOffset is read from the back, and filterRowFast leaves out
  // the last entry as the centre.
  at(h, h);
  centreOffset = offsets.back();
  // Entry i divides by i + 1. The added 1 keeps exact quotients from falling short: for 300 / 3,
  // 1200 * 357913942 >> 32 is 100, but with 357913941 it would be 99.
  for (std::int32_t i = 0; i < count; ++i)
    reciprocals[static_cast<std::size_t>(i)] = (1u << 30) / static_cast<std::uint32_t>(i + 1) + 1;
}

std::int16_t ImaNraFilter8::sigmaAt(std::int32_t level) const {
  return aSigma[std::clamp<std::int32_t>(level, 0, aSigmaLength - 1)];
}

// Filters one window and steps to the next pixel. Differences must be strictly inside the sigma,
// and the mean is cut towards zero: a sum of 11 over 4 gives 2.
void ImaNraFilter8::filterPixel() {
  const std::int16_t q = current[centreOffset];
  const std::int32_t s = sigmaAt(q);
  std::int16_t result = q;
  if (s > 0) {
    std::int32_t sum = 0, accepted = 0;
    for (const std::int32_t offset : offsets) {
      const std::int16_t v = current[offset];
      const std::int32_t difference = static_cast<std::int16_t>(v - q);
      if (-s < difference && difference < s) {
        sum += v;
        ++accepted;
      }
    }
    // With a positive sigma the centre's own difference of 0 passes, so accepted is at least 1.
    result = static_cast<std::int16_t>(sum / accepted);
  }
  *current = result;
  current += pixelStride;
}

void ImaNraFilter8::filterRowFast(std::int32_t width) {
  const std::size_t neighbours = offsets.size() - 1;
  for (std::int32_t x = 0; x < width; ++x, current += pixelStride) {
    const auto q = static_cast<std::uint16_t>(current[centreOffset]);
    const auto s = static_cast<std::uint16_t>(sigmaAt(q));
    if (s == 0) {
      *current = static_cast<std::int16_t>(q);
      continue;
    }
    // Four lanes of 16-bit sums and signed 16-bit comparisons, as the
    // vector form keeps them.
    const auto upper = static_cast<std::int16_t>(s);
    const auto lower = static_cast<std::int16_t>(-upper);
    // Each lane receives n - 1 neighbours and wraps at 65536, which limits the window: at n = 17,
    // 16 samples of 4095 make 65520 and still fit.
    std::uint16_t lanes[4] = {0, 0, 0, 0};
    std::uint32_t accepted = 0;
    for (std::size_t group = 0; group < neighbours; group += 4)
      for (std::size_t lane = 0; lane < 4; ++lane) {
        const auto v = static_cast<std::uint16_t>(current[offsets[group + lane]]);
        const auto difference = static_cast<std::int16_t>(v - q);
        if (upper > difference && difference > lower) {
          lanes[lane] = static_cast<std::uint16_t>(lanes[lane] + v);
          ++accepted;
        }
      }
    // The centre is added here without a test and is not in accepted, which is why reciprocals[0]
    // divides by 1.
    const std::uint32_t total = q + lanes[0] + lanes[1] + lanes[2] + lanes[3];
    // The factor 4 and the table's 2^30 together make 2^32, so the high half of the product is the
    // quotient.
    const std::uint64_t product = static_cast<std::uint64_t>(4u * total) * reciprocals[accepted];
    *current = static_cast<std::int16_t>(product >> 32);
  }
}

// The buffer must hold a window for each result, that is width + n - 1 pixels on height + n - 1
// lines.
void ImaNraFilter8::filterBand(std::int32_t width, std::int32_t height, bool fast) {
  std::int16_t *const start = first;
  if (start == nullptr) throw ImaError(4, "Invalid buffer pointer.", ima_nra_filter8::kImaNraFilter8File, __LINE__);
  for (std::int32_t y = 0; y < height; ++y) {
    // Each row starts again from the first sample, because the pixel loop stops before the end of
    // the line.
    current = start + static_cast<std::ptrdiff_t>(y) * lineStride;
    if (fast) {
      filterRowFast(width);
    } else {
      for (std::int32_t x = 0; x < width; ++x) filterPixel();
    }
  }
}

// Assigning empty vectors gives their memory back, which clear() need not do. Calling it
// repeatedly is harmless, as init and the destructor do after a caller's own release.
void ImaNraFilter8::release() {
  offsets = std::vector<std::int32_t>();
  reciprocals = std::vector<std::uint32_t>();
  current = first = nullptr;
  aSigma = nullptr;
}
