// The attributes and set-up of the lens falloff operation: "scale" (code
// values of correction per decade of light lost), "maximum" (the largest
// output value) and "stops" (light lost at the image corners).
#pragma once

#include "DroskSmartPtr.h"
#include "ImaPointOperation.h"

class ImaLensFalloffOperationBase : public ImaPointOperation {
 public:
  // With a source, its output 0 feeds "in".
  ImaLensFalloffOperationBase(const DroskSmartPtr<ImaTransform> &source, float scale, float maximum, float stops);
  ImaLensFalloffOperationBase(const ImaLensFalloffOperationBase &other);
  ~ImaLensFalloffOperationBase() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaLensFalloffOperationBase"; }
  // The point operation's set-up, then 719 for a negative "scale" or
  // "stops" (in that order); "maximum" is not tested.
  void setupTransform() override;
};
