// The graph node of Ast's colour gains: a point operation from "in" to
// "out" whose attributes "toneLutPtr" and "colorLutPtr" hold the tone table
// and the fixed-point gain table of a scene. The operation over 16-bit
// samples and its kernel derive from it.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaPointOperation.h"
#include "Tsc1DLut.h"

class ImaAstOperationBase : public ImaPointOperation {
 public:
  // With a source its output feeds "in".
  ImaAstOperationBase(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                      const ConstDroskSmartPtr<Tsc1DLut> &colorLut);
  ImaAstOperationBase(const ImaAstOperationBase &other);
  ~ImaAstOperationBase() override;

  const char *className() const override { return "ImaAstOperationBase"; }
  // The point operation's set-up; then both primary points must carry
  // signed 16-bit samples in 3 bands and both tables must be there (600
  // with the reason as the status).
  void setupTransform() override;
};
