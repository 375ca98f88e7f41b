// Row arithmetic on 16-bit samples for the pyramid filters. While an object
// lives, float-to-integer conversions of the thread's SSE unit truncate
// toward zero; its destruction restores the caller's rounding. Failures are
// thrown as fixed character strings.
#pragma once

#include <cstdint>

class COptimize {
 public:
  // Reads the processor level and switches the SSE rounding to "toward
  // zero" when it is not already.
  COptimize();
  COptimize(const COptimize &) = delete;
  COptimize &operator=(const COptimize &) = delete;
  virtual ~COptimize();

  // out = a + b sample by sample, 16-bit wrap-around.
  void Add16(const std::int16_t *a, const std::int16_t *b, std::int16_t *out, std::int32_t width) const;
  // out = a - b sample by sample, 16-bit wrap-around.
  void Sub16(const std::int16_t *a, const std::int16_t *b, std::int16_t *out, std::int32_t width) const;
  // out = a + b held to 0 .. 4095, the 12-bit code range.
  void Add16Clip(const std::int16_t *a, const std::int16_t *b, std::int16_t *out, std::int32_t width) const;
  // out8 = a + b8 held to 0 .. 255.
  void Add16to8Clip(const std::int16_t *a, const std::uint8_t *b8, std::uint8_t *out8, std::int32_t width) const;
  // out = a x factor in single precision, truncated toward zero and held to
  // the 16-bit range (not a number gives 0). Every sample and every
  // processor gets this one rule: the vector forms convert under the
  // truncating mode this object holds, so they agree with it.
  void Scale16(const std::int16_t *a, float factor, std::int16_t *out, std::int32_t width) const;

  // 0 plain, 1 MMX, 2 SSE, 3 SSE2: the highest the processor reports.
  std::int32_t processorLevel() const { return level; }
  // 0 to nearest, 1 down, 2 up, 3 toward zero; -1 when none.
  std::int32_t requestedRoundingMode() const { return requestedMode; }
  std::int32_t savedRoundingMode() const { return savedMode; }

 private:
  std::int32_t level = 0;
  std::int32_t requestedMode = -1;
  std::int32_t savedMode = -1;
};
