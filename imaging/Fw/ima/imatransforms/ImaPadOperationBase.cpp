#include "ImaPadOperationBase.h"

#include "declareAttribute.h"
#include "getAttributeValue.h"

ImaPadOperationBase::ImaPadOperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width_,
                                         ImaPadOp::Pad style_)
    : ImaBorderOperation(input) {
  width = declareAttribute<ImaValue>("width", width_, this);
  declareStyle(style_);
}

ImaPadOperationBase::ImaPadOperationBase(const ImaPadOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaBorderOperation(other),
      width(findSimpleAttribute<ImaValue>(this, "width")) {}

ImaPadOperationBase::~ImaPadOperationBase() = default;

const ImaValue *ImaPadOperationBase::firstNegativeAmount() const {
  return getWidth().getNumber() < 0 ? &getWidth() : nullptr;
}

void ImaPadOperationBase::growth(ImaValue &gx, ImaValue &gy) const { gx = gy = getWidth() * 2.0; }

void ImaPadOperationBase::wholePixelGrowth(std::int32_t &gx, std::int32_t &gy) const {
  gx = gy = 2 * static_cast<std::int32_t>(getWidth().getNumber());
}

void ImaPadOperationBase::leftAndTop(std::int32_t tw, std::int32_t th, std::int32_t w, std::int32_t h,
                                     std::int32_t &left, std::int32_t &top) {
  left = (tw - w) / 2;
  top = (th - h) / 2;
}
