// The fastest resampling kernel of unsigned 8-bit images of three or four
// bands: the arithmetic of the packed 16-bit multiply-add form, computed
// lane by lane in portable code with the same widths, rounding and
// saturation, so that both give the same bytes. Weights are 14-bit (16384
// stands for 1.0); each pass adds 8192, shifts right arithmetically by 14
// and saturates to signed 16 bits; BICUBIC results are clamped to 0 ... 255
// with the vector form's four saturating constants. NEAREST is a plain
// copy through the index tables.
#pragma once

#include <cstdint>

#include "ImaResampleOpBase.h"

class ImaResampleOpU8P3Mmx : public ImaResampleOpBase {
 public:
  // The bounds are kept as max(minimum, 0) and min(maximum, 255); results
  // are bounded by 0 and 255 alone, the bounds are compared only for their
  // order (BICUBIC).
  ImaResampleOpU8P3Mmx(const DroskSmartPtr<Ima2DImage> &image, std::int32_t outWidth, std::int32_t outHeight,
                       std::int32_t resamplingType, std::int32_t minimum, std::int32_t maximum);
  ~ImaResampleOpU8P3Mmx() override;

  // The image's description at the output size: ImaError 16 unless the
  // "Platform" setting is "INTEL_MMX", 603 for samples that are not
  // unsigned 8-bit, 129 for a band count other than 3 or 4, 13 for a
  // BICUBIC range whose maximum is below its minimum or an output size
  // below 1.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The packed weight quadwords per output column and row.
  const std::vector<std::uint64_t> &columnWeights() const { return xPacked; }
  const std::vector<std::uint64_t> &rowWeights() const { return yPacked; }
  // The vector form's clamp of a signed 16-bit lane to [lo, hi]: add
  // 0x8000 (wrapping), add 0x7FFF - hi and subtract lo - hi - 1 with
  // unsigned saturation, add lo (the words of ImaFixedPointRange).
  static std::int16_t clampLane(std::int16_t x, std::int32_t lo, std::int32_t hi);

 private:
  std::uint16_t minimum;
  std::uint16_t maximum;
  // The BICUBIC clamp's four words for the bounds 0 and 255.
  std::uint64_t clampWords[4] = {};
};
