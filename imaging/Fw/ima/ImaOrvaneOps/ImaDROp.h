// The base of the defect kernels: the whole input image in one buffer,
// detected once (one engine context per region, or the contexts another
// operation detected) and repaired in place, possibly at another size of
// the same picture related by a whole factor.
#pragma once

#include <atomic>
#include <cstdint>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDRparamsList.h"
#include "ImaImageOp.h"
#include "ImaSimpleValueOp.h"
#include "TscKernel.h"

class ImaDROp : public ImaImageOp {
 public:
  using ParamsSource = DroskSmartPtr<ImaValueOp<ImaDRparamsList>>;

  explicit ImaDROp(const DroskSmartPtr<Ima2DImage> &image);
  ImaDROp(const DroskSmartPtr<Ima2DImage> &image, const ParamsSource &paramsSource);
  ~ImaDROp() override;

  // The input's description over the whole image: 123 "Data buffers have
  // unsupported data types" unless bytes or shorts, 123 "A DR library
  // operation can only produce 3-band output" unless three bands.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Only organisations and buffers of the whole image.
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;

  // The smoothing kernel of the red-eye repair; the others ignore it.
  virtual void setKernel(const ConstDroskSmartPtr<TscKernel> &kernel);

  std::int32_t bitDepth = 0;  // 0: from the element type (8 or 12)
  std::int32_t colourEncoding = 0;
  ParamsSource paramsSource;
  ImaDRparamsList params;
  std::atomic<bool> detected{false};

 protected:
  // Region i set up in its context and tuned; false when it takes no part.
  virtual bool setRegion(std::int32_t i) = 0;
  // After region k's repair; nothing here.
  virtual void afterFix(ImaDRContext &context, ImaRectBuffer &work, std::int32_t k);

  // Once per kernel: adopts the source's list, or detects every region on
  // the buffer (the whole input image).
  void detect(std::int32_t type, std::int32_t regions, ImaRectBuffer *buffer);
  // Repairs the output (the whole image) with the detection.
  void fix(std::int32_t type, std::int32_t regions, ImaRectBuffer &output);

  ImaDataType inputType();

  DroskSmartPtr<Ima2DImage> image;
  DroskMutex lock;
};
