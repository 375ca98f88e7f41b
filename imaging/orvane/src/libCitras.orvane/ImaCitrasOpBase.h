// Citras's kernel: renders a whole 16-bit RGB image through the tone table
// locally. The pixels' neutral values are reduced to block means, blurred
// by a Gaussian over the block grid, enlarged back to a smooth mean, and
// the table is looked up at each pixel's blend of its own value and that
// mean (leaning to its own value where the mean has a strong gradient);
// the change of neutral value is added to all three channels.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaCitrasParams.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"
#include "Tsc1DLut.h"
#include "TscKernel.h"
#include "blockToneSteps.h"

class ImaCitrasOpBase : public ImaImageOp {
 public:
  ImaCitrasOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                  const ImaCitrasParams &params);
  ~ImaCitrasOpBase() override;

  // The whole image into the 3-band buffer, which must lie at (0, 0, W, H).
  // Refusals are thrown before anything is written: 719 for the settings,
  // 203 for band counts or a partial rectangle.
  virtual void compute(ImaRectBuffer &output);
  void genRect(ImaRectBuffer &buffer, int) override { compute(buffer); }
  // Only a buffer of the described organisation and of the image's size.
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

  // Code 1 "no error." or 719 with the first rule broken.
  ImaError checkParameters(const ImaCitrasParams &params) const { return params.check(); }
  // The separable Gaussian of sigma, in blocks.
  static ConstDroskSmartPtr<TscKernel> makeGaussianKernel(double sigma) { return blockToneGaussian(sigma); }
  // The block weights from the smoothed block means (Wb from B).
  void computeGradientWeights(DroskSmartPtr<ImaRectBuffer> means, DroskSmartPtr<ImaRectBuffer> weights) const;

  virtual std::int32_t addToneDelta(DroskSmartPtr<ImaRectBuffer> delta, DroskSmartPtr<ImaRectBuffer> scratch,
                                    DroskSmartPtr<ImaRectBuffer> output) = 0;
  virtual std::int32_t computeToneDelta(DroskSmartPtr<ImaRectBuffer> mean, DroskSmartPtr<ImaRectBuffer> weights,
                                        DroskSmartPtr<ImaRectBuffer> neutral, DroskSmartPtr<ImaRectBuffer> delta) = 0;
  virtual std::int32_t computeNeutral(DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) = 0;

  const ImaCitrasParams &getParams() const { return params; }

 protected:
  DroskSmartPtr<Ima2DImage> image;
  ConstDroskSmartPtr<Tsc1DLut> toneLut;
  ImaCitrasParams params;
};
