// The graph node of Asea's local colour corrections: "in" to "out", with
// the red, green and blue correction tables, the nine settings of the
// block-average pipeline, and seven settings of the analysis that travel
// with the graph but that the kernel does not read. Its set-up checks the
// sample types and the settings; the 16-bit operation makes the kernel.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaAseaParams.h"
#include "ImaOperation.h"
#include "Tsc1DLut.h"

// The carried settings, in their attribute order.
struct ImaAseaCarried {
  double gray = 0;
  double neutralButton = 0;
  double range = 0;
  double zeta = 0;
  double delta = 0;
  double minDelta = 0;
  double deltaFactor = 0;
};

class ImaAseaOperationBase : public ImaOperation {
 public:
  // The attributes "redAseaLutPtr", "greenAseaLutPtr", "blueAseaLutPtr",
  // the nine settings, then the carried ones, each defaulting to its
  // argument; with a source its output feeds "in".
  ImaAseaOperationBase(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &red,
                       const ConstDroskSmartPtr<Tsc1DLut> &green, const ConstDroskSmartPtr<Tsc1DLut> &blue,
                       const ImaAseaParams &settings, const ImaAseaCarried &carried);
  ImaAseaOperationBase(const ImaAseaOperationBase &other);
  ~ImaAseaOperationBase() override;

  const char *className() const override { return "ImaAseaOperationBase"; }
  // As the Citras node: sample types (53, 50), then the settings (719).
  void setupTransform() override;
};
