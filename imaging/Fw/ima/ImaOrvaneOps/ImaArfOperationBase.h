// The graph node of the Arf filter: "in" to "out", with the tone table
// ("toneLutPtr") and the filter's settings ("params", in their text form in
// a saved graph) as attributes; each change sets the node up again. Its
// set-up checks the sample types and the settings; the 16-bit operation
// makes the kernel. The render builder makes it for an arf operand; it is
// not in the operation registry.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaArfParams.h"
#include "ImaOperation.h"
#include "Tsc1DLut.h"

class ImaArfOperationBase : public ImaOperation {
 public:
  // Null params give the defaults; with a source its output 0 feeds "in".
  ImaArfOperationBase(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                      const ImaArfParams *params);
  ImaArfOperationBase(const ImaArfOperationBase &other);
  ~ImaArfOperationBase() override;

  const char *className() const override { return "ImaArfOperationBase"; }
  // The operation's set-up; then both primary points must carry signed
  // 16-bit or unsigned 8-bit samples (53, 600), the output's organisation
  // is left to the requests, and the settings must pass their check (719);
  // the first failure is the status.
  void setupTransform() override;

  ImaArfParams getParams() const;
  ConstDroskSmartPtr<Tsc1DLut> getToneLut() const;
};
