// What the contrast operations ("Contrast", "ContrastByte") share: the
// "contrast" attribute (1.0 leaves 8-bit data unchanged) and the set-up,
// which requires an RGB-like input colour space.
#pragma once

#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"

class ImaContrastOperationBase : public ImaPointOperation {
 public:
  ~ImaContrastOperationBase() override;

  void setupTransform() override;

  double getContrast() const { return contrastAttribute->getValue(); }
  void setContrast(double contrast) { contrastAttribute->setValue(contrast); }

 protected:
  ImaContrastOperationBase(const DroskSmartPtr<ImaTransform> &input, double contrast);
  ImaContrastOperationBase(const ImaContrastOperationBase &other);

  ImaSimpleAttribute<double> *contrastAttribute = nullptr;
};
