// What the separable unsharp mask operations share: the attributes
// ("kernel", "pad", "gain", "clipping"), the set-up that accepts only the
// border styles a kernel handles itself (JUNK, COPY, SHRINK) and separable
// kernels, SHRINK's smaller output space, the region an output region
// reads, and the choice of the unsharp mask kernel for a tile. The unsharp
// mask aggregate derives from it for its attributes alone: it is then
// built without connection points of its own.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ImaOperation.h"
#include "ImaPadOp.h"
#include "ImaSimpleAttribute.h"
#include "ImaTileId.h"
#include "TscKernel.h"
#include "imaKernelInputRegion.h"

class ImaUnsharpMaskSOperationBase : public ImaOperation {
 public:
  ~ImaUnsharpMaskSOperationBase() override;

  // The default set-up, the border style and kernel (600), the kernel size
  // and, with SHRINK, the output's coordinate space (600 when nothing is
  // left of it).
  void setupTransform() override;
  // The output box grown by the kernel: around the centre for JUNK and
  // COPY, at the top-left of a larger input resolution for SHRINK.
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region, std::int32_t outputIndex,
                                                     std::int32_t inputIndex) override;

  ConstDroskSmartPtr<TscKernel> getKernel() const { return kernelAttribute->getValue(); }
  ImaPadOp::Pad getPad() const { return padAttribute->getValue(); }
  double getGain() const { return gainAttribute->getValue(); }
  bool getClipping() const { return clippingAttribute->getValue(); }
  std::int32_t getKernelWidth() const { return kernelWidth; }
  std::int32_t getKernelHeight() const { return kernelHeight; }

 protected:
  // `withPoints` false: no "in" and "out" (the aggregate makes its own).
  ImaUnsharpMaskSOperationBase(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                               double gain, ImaPadOp::Pad pad, bool withPoints = true);
  ImaUnsharpMaskSOperationBase(const ImaUnsharpMaskSOperationBase &other);

  // The kernel for a tile of T samples (the output's), by process settings
  // and what each form can build.
  template <class T>
  DroskSmartPtr<ImaImageOp> chooseKernel(const ImaTileId &id);
  ImaKernelWindow window() const;

  std::int32_t kernelWidth = 0;
  std::int32_t kernelHeight = 0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  ImaSimpleAttribute<ConstDroskSmartPtr<TscKernel>> *kernelAttribute = nullptr;
  ImaSimpleAttribute<ImaPadOp::Pad> *padAttribute = nullptr;
  ImaSimpleAttribute<double> *gainAttribute = nullptr;
  ImaSimpleAttribute<bool> *clippingAttribute = nullptr;

 private:
  // The input space less D columns and E rows; false with the status set
  // when nothing is left.
  bool setShrunkSpace(std::int32_t d, std::int32_t e);
};
