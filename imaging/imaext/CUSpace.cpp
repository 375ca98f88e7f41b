/*
 * Converts three planes of red, green and blue to lum, gm and ill, and back, one sample at a time.
 * Both directions check the planes and sizes first, then work in whole numbers wrapped to 16 bits.
 * The way back finds green and red separately and derives blue from red, holding each to 0..4095.
 * Rounding makes the round trip close rather than exact.
 */
#include "CUSpace.h"

namespace c_u_space {

const char *const kToLccTexts[8] = {"CUSpace::RGBToLCC pRed = NULL", "CUSpace::RGBToLCC pGrn = NULL",
                                    "CUSpace::RGBToLCC pBlu = NULL", "CUSpace::RGBToLCC pLum = NULL",
                                    "CUSpace::RGBToLCC pGM = NULL",  "CUSpace::RGBToLCC pIll = NULL",
                                    "CUSpace::RGBToLCC iWidth <= 0", "CUSpace::RGBToLCC iHeight <= 0"};
const char *const kToRgbTexts[8] = {"CUSpace::LCCToRGB pRed = NULL", "CUSpace::LCCToRGB pGrn = NULL",
                                    "CUSpace::LCCToRGB pBlu = NULL", "CUSpace::LCCToRGB pLum = NULL",
                                    "CUSpace::LCCToRGB pGM = NULL",  "CUSpace::LCCToRGB pIll = NULL",
                                    "CUSpace::LCCToRGB iWidth <= 0", "CUSpace::LCCToRGB iHeight <= 0"};

// The six planes, width and height in the order both directions check them.
void checkPlanes(const char *const texts[8], const void *red, const void *green, const void *blue, const void *lum,
                 const void *gm, const void *ill, std::int32_t width, std::int32_t height) {
  // The order must match the message arrays: entries 0 to 5 name the planes, 6 the width and 7 the
  // height.
  const void *planes[6] = {red, green, blue, lum, gm, ill};
  for (int i = 0; i < 6; ++i)
    if (planes[i] == nullptr) throw texts[i];
  if (width <= 0) throw texts[6];
  if (height <= 0) throw texts[7];
}

// A sum kept to 16 bits, as the transform's arithmetic is.
std::int32_t wrap16(std::int32_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

// value / divisor with half the divisor's rounding step added away from
// zero: (v + bias) / d for v >= 0, (v - bias) / d below.
std::int32_t divideAway(std::int32_t value, std::int32_t bias, std::int32_t divisor) {
  // With bias 1 and divisor 3, 8 gives 3 and -8 gives -3; plain division would give 2 and -2.
  return value >= 0 ? (value + bias) / divisor : (value - bias) / divisor;
}

std::int16_t codeRange(std::int32_t value) {
  return static_cast<std::int16_t>(value < 0 ? 0 : value > 4095 ? 4095 : value);
}

}  // namespace c_u_space

void CUSpace::RGBToLCC(const std::int16_t *red, const std::int16_t *green, const std::int16_t *blue, std::int16_t *lum,
                       std::int16_t *gm, std::int16_t *ill, std::int32_t width, std::int32_t height) const {
  namespace cu = c_u_space;
  cu::checkPlanes(cu::kToLccTexts, red, green, blue, lum, gm, ill, width, height);
  // Counted in 64 bits, since width times height can exceed 32.
  const std::int64_t count = static_cast<std::int64_t>(width) * height;
  for (std::int64_t i = 0; i < count; ++i) {
    // All three are read before any output is written, so an output plane may be one of the input
    // planes.
    const std::int32_t r = red[i], g = green[i], b = blue[i];
    // For codes of 0..4095 the sum is at most 12285 and does not wrap. Red 1000, green 1200, blue
    // 1100 give lum 1100, gm 302 / 4 = 75 and ill 101 / 2 = 50.
    lum[i] = static_cast<std::int16_t>(cu::divideAway(cu::wrap16(r + g + b), 1, 3));
    gm[i] = static_cast<std::int16_t>(cu::divideAway(cu::wrap16(2 * g - r - b), 2, 4));
    ill[i] = static_cast<std::int16_t>(cu::divideAway(cu::wrap16(b - r), 1, 2));
  }
}

void CUSpace::LCCToRGB(std::int16_t *red, std::int16_t *green, std::int16_t *blue, const std::int16_t *lum,
                       const std::int16_t *gm, const std::int16_t *ill, std::int32_t width, std::int32_t height) const {
  namespace cu = c_u_space;
  cu::checkPlanes(cu::kToRgbTexts, red, green, blue, lum, gm, ill, width, height);
  const std::int64_t count = static_cast<std::int64_t>(width) * height;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int32_t l = lum[i], c = gm[i], d = ill[i];
    // Continuing that example, 4 * 75 + 2 = 302 gives 101, so green returns as 1201, while red and
    // blue return as 1000 and 1100.
    green[i] = cu::codeRange(cu::wrap16(l + cu::divideAway(cu::wrap16(4 * c + 2), 1, 3)));
    // Red is held to the code range before blue is built on it: lum 10, gm 0, ill 20 give red 0
    // instead of -10, and so blue 40 instead of 30.
    const std::int16_t r = cu::codeRange(cu::wrap16(cu::wrap16(l - cu::divideAway(cu::wrap16(2 * c), 1, 3)) - d));
    red[i] = r;
    blue[i] = cu::codeRange(cu::wrap16(r + 2 * d));
  }
}
