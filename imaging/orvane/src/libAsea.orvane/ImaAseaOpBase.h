// Asea's kernel: the block-average pipeline of Citras up to the smoothed
// mean, then each of the three correction tables looked up at every
// pixel's blend of its neutral value and that mean and added to its
// channel, the sum held to [minValue, maxValue].
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaAseaParams.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"
#include "Tsc1DLut.h"
#include "TscKernel.h"
#include "blockToneSteps.h"

class ImaAseaOpBase : public ImaImageOp {
 public:
  ImaAseaOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &red,
                const ConstDroskSmartPtr<Tsc1DLut> &green, const ConstDroskSmartPtr<Tsc1DLut> &blue,
                const ImaAseaParams &params);
  ~ImaAseaOpBase() override;

  // The whole image into the 3-band buffer at (0, 0, W, H); refusals (719,
  // 203 "The Asea op can only produce entire images.") come before
  // anything is written.
  virtual void compute(ImaRectBuffer &output);
  void genRect(ImaRectBuffer &buffer, int) override { compute(buffer); }
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

  ImaError checkParameters(const ImaAseaParams &params) const { return params.check(); }
  // The separable Gaussian of sigma, in blocks.
  static ConstDroskSmartPtr<TscKernel> makeGaussianKernel(double sigma) { return blockToneGaussian(sigma); }
  void computeGradientWeights(DroskSmartPtr<ImaRectBuffer> means, DroskSmartPtr<ImaRectBuffer> weights) const;

  virtual std::int32_t applyAseaLuts(DroskSmartPtr<ImaRectBuffer> mean, DroskSmartPtr<ImaRectBuffer> weights,
                                     DroskSmartPtr<ImaRectBuffer> neutral, DroskSmartPtr<ImaRectBuffer> output) = 0;
  virtual std::int32_t computeNeutral(DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) = 0;

 protected:
  DroskSmartPtr<Ima2DImage> image;
  ConstDroskSmartPtr<Tsc1DLut> tables[3];
  ImaAseaParams params;
};
