// The EBP gamma kernel: one exponent, derived from the whole image, applied
// to every pixel's neutral level (the mean of its bands) while the pixel's
// differences from that level are scaled by the curve's slope, so colours
// keep their hue. The exponent comes from a trimmed mean and median of the
// smoothed 8-bit level and from the mean level of its edge pixels, clamped
// to [gammaLowThreshold, gammaHighThreshold]; an image whose levels span
// too little keeps exponent 1.
//
// When the input image is made by a gain and offset kernel of the same
// sample type (directly, with nothing between them), that kernel's gain
// times mid-tone slope corrects the colour factor; otherwise the product is
// 1.
#pragma once

#include <cstdint>
#include <memory>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaEBPGammaOpBase.h"
#include "ImaEBPGammaParams.h"

template <class T>
class ImaEBPGammaOp : public ImaEBPGammaOpBase {
 public:
  ImaEBPGammaOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t maxValue, double gammaLowThreshold,
                double gammaHighThreshold, double meanLowThresholdPercent, double meanHighThresholdPercent,
                double edgeThreshold, double citrasScalar);
  ~ImaEBPGammaOp() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Three bands in tiles of the whole image only.
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  // The whole image, computed in place in the buffer. A kernel computes on
  // one thread at a time: it writes its record.
  void genRect(ImaRectBuffer &buffer, int n) override;

  const ImaEBPGammaParams<T> &getParams() const { return *params; }

 private:
  // The exponent from the buffer's levels (steps of the measurement).
  double measure(ImaRectBuffer &buffer);

  DroskSmartPtr<Ima2DImage> image;
  std::int32_t maxValue;
  double gammaLowThreshold, gammaHighThreshold, meanLowThresholdPercent, meanHighThresholdPercent, edgeThreshold,
      citrasScalar;
  std::unique_ptr<ImaEBPGammaParams<T>> params;
};

extern template class ImaEBPGammaOp<unsigned char>;
extern template class ImaEBPGammaOp<short>;
extern template class ImaEBPGammaOp<unsigned short>;
