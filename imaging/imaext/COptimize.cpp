/*
 * Does element-by-element arithmetic on rows of 16-bit samples, and holds the processor's SSE
 * rounding mode at truncation for as long as an object lives. The constructor records the
 * processor's level and the current rounding mode before changing it, and the destructor puts that
 * mode back. The row methods check their arguments first and throw a text on the first bad one,
 * before anything is written.
 */
#include "COptimize.h"

#include "DroskPlatform.h"
#include "truncateToShort.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace c_optimize {

constexpr std::uint32_t kMmxBit = 1u << 23;
constexpr std::uint32_t kSseBit = 1u << 25;
constexpr std::uint32_t kSse2Bit = 1u << 26;
// The two rounding-control bits of the SSE control register.
constexpr unsigned kRoundingShift = 13;
constexpr unsigned kRoundingMask = 3u << kRoundingShift;

// Gives the mode as 0 to 3, or -1 in a build without SSE; the constructor and destructor take -1
// as "nothing to switch".
std::int32_t readRoundingMode() {
#if defined(__SSE__)
  return static_cast<std::int32_t>((_mm_getcsr() & kRoundingMask) >> kRoundingShift);
#else
  return -1;
#endif
}

// Replaces the two rounding bits and keeps the rest of the register. The mode must be 0 to 3: a
// larger value would spill into neighbouring control bits.
void writeRoundingMode(std::int32_t mode) {
#if defined(__SSE__)
  _mm_setcsr((_mm_getcsr() & ~kRoundingMask) | (static_cast<unsigned>(mode) << kRoundingShift));
#else
  (void)mode;
#endif
}

// The checks of a two-row operation, in the order of its arguments.
void checkRows(const void *a, const void *b, const void *out, std::int32_t width, const char *const messages[4]) {
  if (a == nullptr) throw messages[0];
  if (b == nullptr) throw messages[1];
  if (out == nullptr) throw messages[2];
  if (width <= 0) throw messages[3];
}

const char *const kAdd16Messages[4] = {"COptimize::Add16 pInA = NULL", "COptimize::Add16 pInB = NULL",
                                       "COptimize::Add16 pOut = NULL", "COptimize::Add16 lWidth <= 0"};
const char *const kSub16Messages[4] = {"COptimize::Sub16 pInA = NULL", "COptimize::Sub16 pInB = NULL",
                                       "COptimize::Sub16 pOut = NULL", "COptimize::Sub16 lWidth <= 0"};

const char *const kAdd16ClipMessages[4] = {"COptimize::Add16Clip pInA = NULL", "COptimize::Add16Clip pInB = NULL",
                                           "COptimize::Add16Clip pOut = NULL", "COptimize::Add16Clip lWidth <= 0"};
const char *const kAdd16to8ClipMessages[4] = {
    "COptimize::Add16to8Clip pInA = NULL", "COptimize::Add16to8Clip pInB = NULL",
    "COptimize::Add16to8Clip pOut = NULL", "COptimize::Add16to8Clip lWidth <= 0"};

}  // namespace c_optimize

using namespace c_optimize;

COptimize::COptimize() {
  std::uint32_t signature = 0;
  std::uint32_t features = 0;
  if (drosk_platform::processorIdentification(signature, features)) {
    // Tested from oldest to newest, so the highest feature present decides: MMX and SSE without
    // SSE2 gives 2.
    if (features & kMmxBit) level = 1;
    if (features & kSseBit) level = 2;
    if (features & kSse2Bit) level = 3;
  }
  savedMode = readRoundingMode();
  // Mode 3 of the SSE register rounds towards zero.
  requestedMode = 3;
  if (savedMode != requestedMode && savedMode != -1) writeRoundingMode(requestedMode);
}

COptimize::~COptimize() {
  // The register belongs to the thread, so an object must be destroyed on the thread that made it,
  // and overlapping objects in reverse order, for the first mode to return.
  if (savedMode != requestedMode && savedMode != -1) writeRoundingMode(savedMode);
  savedMode = -1;
  requestedMode = -1;
}

// The sums go through unsigned 16-bit arithmetic so that they wrap as the
// vector forms do, without signed overflow.
void COptimize::Add16(const std::int16_t *a, const std::int16_t *b, std::int16_t *out, std::int32_t width) const {
  checkRows(a, b, out, width, kAdd16Messages);
  // For example 32767 + 1 gives -32768.
  for (std::int32_t i = 0; i < width; ++i)
    out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(a[i]) + static_cast<std::uint16_t>(b[i]));
}

void COptimize::Sub16(const std::int16_t *a, const std::int16_t *b, std::int16_t *out, std::int32_t width) const {
  checkRows(a, b, out, width, kSub16Messages);
  // Wraps as the addition does: -32768 - 1 gives 32767.
  for (std::int32_t i = 0; i < width; ++i)
    out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(a[i]) - static_cast<std::uint16_t>(b[i]));
}

void COptimize::Add16Clip(const std::int16_t *a, const std::int16_t *b, std::int16_t *out, std::int32_t width) const {
  checkRows(a, b, out, width, kAdd16ClipMessages);
  for (std::int32_t i = 0; i < width; ++i) {
    // The sum is taken in 32 bits, so it cannot overflow before it is held to 0..4095: 3000 + 2000
    // gives 4095, not 5000.
    const std::int32_t sum = a[i] + b[i];
    out[i] = static_cast<std::int16_t>(sum < 0 ? 0 : sum > 4095 ? 4095 : sum);
  }
}

void COptimize::Add16to8Clip(const std::int16_t *a, const std::uint8_t *b8, std::uint8_t *out8,
                             std::int32_t width) const {
  checkRows(a, b8, out8, width, kAdd16to8ClipMessages);
  for (std::int32_t i = 0; i < width; ++i) {
    // The first operand is signed and can darken the second: -300 + 200 gives 0, while 200 + 100
    // gives 255.
    const std::int32_t sum = a[i] + b8[i];
    out8[i] = static_cast<std::uint8_t>(sum < 0 ? 0 : sum > 255 ? 255 : sum);
  }
}

void COptimize::Scale16(const std::int16_t *a, float factor, std::int16_t *out, std::int32_t width) const {
  if (a == nullptr) throw "COptimize::Scale16 pInA = NULL";
  if (out == nullptr) throw "COptimize::Scale16 pOut = NULL";
  if (width <= 0) throw "COptimize::Scale16 lWidth <= 0";
  // Each 16-bit sample is exact as a float, so precision is first lost in the product.
  for (std::int32_t i = 0; i < width; ++i) out[i] = truncateToShort(static_cast<float>(a[i]) * factor);
}
