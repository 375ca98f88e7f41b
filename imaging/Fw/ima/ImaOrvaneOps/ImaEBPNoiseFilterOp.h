// The EBP noise filter kernel: removes grain from a whole RGB image while
// keeping its detail. It measures the image's noise level (from the
// red-minus-blue difference over 3 x 3 neighbourhoods of an image padded by
// one pixel), splits the image into a luma and two colour-difference
// planes, smooths the colour planes by an amount that grows with the noise,
// cores the luma detail above a noise-dependent threshold and adds it back
// with a gain. Coring level, boost and filter size are per unit of noise.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaEBPNoiseFilterOpBase.h"
#include "ImaPadOp.h"

template <class T>
class ImaEBPNoiseFilterOp : public ImaEBPNoiseFilterOpBase {
 public:
  // Makes the padded image over a pad kernel of the input (ImaError 3 with
  // the pad kernel's error for a style it cannot fill). A CONSTANT margin
  // takes padValue truncated toward zero and reduced to T.
  ImaEBPNoiseFilterOp(const DroskSmartPtr<Ima2DImage> &image, T maxValue, float coringLevel, float boost,
                      float filterSize, ImaPadOp::Pad pad, double padValue);
  ~ImaEBPNoiseFilterOp() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Three bands in tiles of the whole image only.
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  // The whole image into the buffer. A kernel computes on one thread at a
  // time: it keeps the noise level.
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The last computation's noise level.
  float getNoiseLevel() const { return noiseLevel; }

 private:
  // The noise level of the padded buffer's W x H inner pixels.
  float measureNoise(ImaRectBuffer &padded, std::int32_t width, std::int32_t height) const;

  DroskSmartPtr<Ima2DImage> image;
  T maxValue;
  float coringLevel, boost, filterSize;
  ImaPadOp::Pad pad;
  double padValue;
  DroskSmartPtr<Ima2DImage> padded;
  float noiseLevel = 0;
};

extern template class ImaEBPNoiseFilterOp<unsigned char>;
extern template class ImaEBPNoiseFilterOp<short>;
extern template class ImaEBPNoiseFilterOp<unsigned short>;
