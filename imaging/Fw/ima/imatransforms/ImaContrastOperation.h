// "Contrast": the tone curve steepened or flattened about 110.08 on
// unsigned char, short or float images, the kernel chosen per render.
#pragma once

#include "ImaContrastOperationBase.h"

class ImaContrastOperation : public ImaContrastOperationBase {
 public:
  explicit ImaContrastOperation(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>(),
                                double contrast = 1.0);
  ImaContrastOperation(const ImaContrastOperation &other);
  ~ImaContrastOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
