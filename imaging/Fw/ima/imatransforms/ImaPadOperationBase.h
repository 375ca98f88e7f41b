// The pad operations with one border width on every side ("width").
#pragma once

#include "ImaBorderOperation.h"

class ImaPadOperationBase : public ImaBorderOperation {
 public:
  ~ImaPadOperationBase() override;

  const ImaValue &getWidth() const { return width->getValue(); }

 protected:
  ImaPadOperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width, ImaPadOp::Pad style);
  ImaPadOperationBase(const ImaPadOperationBase &other);

  const ImaValue *firstNegativeAmount() const override;
  void growth(ImaValue &gx, ImaValue &gy) const override;
  // Twice the width, truncated first.
  void wholePixelGrowth(std::int32_t &gx, std::int32_t &gy) const override;
  std::int32_t amountUnit() const override { return getWidth().getUnit(); }
  // An odd difference puts the extra pixel on the right or at the bottom.
  void leftAndTop(std::int32_t tw, std::int32_t th, std::int32_t w, std::int32_t h, std::int32_t &left,
                  std::int32_t &top) override;

  ImaSimpleAttribute<ImaValue> *width = nullptr;
};
