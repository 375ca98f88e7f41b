// The kernel of the noise-table driven reduction: a three-band signed
// 16-bit image, padded by mirroring, is filtered band by band in place with
// the star-window sigma filter (ImaNraFilter8), the sigma of each sample
// read from the noise table at the sample's own level, and the whole image
// is copied out. The kernel only ever produces the entire image.
//
// The sample types differ only in the pad kernel that copies the input
// (ImaNraOp<T>); the description accepts signed 16-bit three-band input
// alone, so the 8-bit and float kernels refuse to run.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"
#include "Tsc1DLutT.h"

class ImaNraOpBase : public ImaImageOp {
 public:
  // Builds the sigma table: every entry of the float table times
  // scaleFactor, rounded half to even and held to 16 bits. ImaError 13 for
  // a table that is not a float table; ImaError 4 when memory or a channel
  // of the float table is missing. A null table is refused by genRect.
  ImaNraOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
               std::int16_t filterSize, std::int16_t minValue, std::int16_t maxValue, float scaleFactor);
  ~ImaNraOpBase() override;

  // The input's description, accepted only for three bands of signed 16-bit
  // samples; the whole image in one piece.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Only a buffer of exactly the described size and a fitting organisation.
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

  // The parameter check (ImaError 13) in its fixed order.
  void checkParameters() const;

  // The sigma table (one channel per band of the noise table); null
  // without a noise table.
  const Tsc1DLutT<short> *sigmaTable() const { return sigma.get(); }

 protected:
  // The filtering, with the pad kernel of the sample type's ImaNraOp.
  template <class T>
  void computeWith(ImaRectBuffer &output);

  DroskSmartPtr<Ima2DImage> image;
  ConstDroskSmartPtr<Tsc1DLut> _noiseTablePtr;
  DroskSmartPtr<Tsc1DLutT<short>> sigma;
  std::int16_t _filterSize;
  std::int16_t _minValue;
  std::int16_t _maxValue;
  float _scaleFactor;
};
