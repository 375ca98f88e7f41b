// The pad operations with a border width per side ("left", "right", "top",
// "bottom").
#pragma once

#include "ImaBorderOperation.h"

class ImaPad4OperationBase : public ImaBorderOperation {
 public:
  ~ImaPad4OperationBase() override;

  const ImaValue &getLeft() const { return left->getValue(); }
  const ImaValue &getRight() const { return right->getValue(); }
  const ImaValue &getTop() const { return top->getValue(); }
  const ImaValue &getBottom() const { return bottom->getValue(); }

 protected:
  ImaPad4OperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaValue &left, const ImaValue &right,
                       const ImaValue &top, const ImaValue &bottom, ImaPadOp::Pad style);
  ImaPad4OperationBase(const ImaPad4OperationBase &other);

  // Tested in the order left, right, bottom, top.
  const ImaValue *firstNegativeAmount() const override;
  void growth(ImaValue &gx, ImaValue &gy) const override;
  // left + right and top + bottom, each summed first, then truncated.
  void wholePixelGrowth(std::int32_t &gx, std::int32_t &gy) const override;
  std::int32_t amountUnit() const override { return getLeft().getUnit(); }
  // "left" and "top" in pixels of the input, truncated.
  void leftAndTop(std::int32_t tw, std::int32_t th, std::int32_t w, std::int32_t h, std::int32_t &leftPixels,
                  std::int32_t &topPixels) override;

  ImaSimpleAttribute<ImaValue> *left = nullptr;
  ImaSimpleAttribute<ImaValue> *right = nullptr;
  ImaSimpleAttribute<ImaValue> *top = nullptr;
  ImaSimpleAttribute<ImaValue> *bottom = nullptr;
};
