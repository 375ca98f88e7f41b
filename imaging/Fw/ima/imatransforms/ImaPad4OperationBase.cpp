/*
 * Holds the four border widths of a padding operation as attributes and turns them into the
 * figures that padding needs. growth adds up opposite sides and wholePixelGrowth cuts those sums
 * to integers, while leftAndTop finds where the input begins inside the padded image. The widths
 * are read from the attributes at each call, so a changed attribute takes effect at the next one.
 */
#include "ImaPad4OperationBase.h"

#include "ImaImageInputCP.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_pad4_operation_base {

// a + b in a's unit; a zero in any unit adds nothing (the defaults are 0
// in arbitrary units, which no other unit converts to).
ImaValue sumOf(const ImaValue &a, const ImaValue &b) {
  // For 5 pixels plus 0 in arbitrary units this returns the 5 pixels, without trying to convert
  // the zero.
  if (b.getNumber() == 0 && b.getUnit() != a.getUnit()) return a;
  if (a.getNumber() == 0 && b.getUnit() != a.getUnit()) return ImaValue(b, a.getUnit());
  return a + b;
}

}  // namespace ima_pad4_operation_base

ImaPad4OperationBase::ImaPad4OperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaValue &left_,
                                           const ImaValue &right_, const ImaValue &top_, const ImaValue &bottom_,
                                           ImaPadOp::Pad style_)
    : ImaBorderOperation(input) {
  left = declareAttribute<ImaValue>("left", left_, this);
  right = declareAttribute<ImaValue>("right", right_, this);
  top = declareAttribute<ImaValue>("top", top_, this);
  bottom = declareAttribute<ImaValue>("bottom", bottom_, this);
  declareStyle(style_);
}

// The four pointers are looked up in this object after its bases are built, so that they refer to
// the copy's own attributes and not to those of other.
ImaPad4OperationBase::ImaPad4OperationBase(const ImaPad4OperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaBorderOperation(other),
      left(findSimpleAttribute<ImaValue>(this, "left")),
      right(findSimpleAttribute<ImaValue>(this, "right")),
      top(findSimpleAttribute<ImaValue>(this, "top")),
      bottom(findSimpleAttribute<ImaValue>(this, "bottom")) {}

ImaPad4OperationBase::~ImaPad4OperationBase() = default;

const ImaValue *ImaPad4OperationBase::firstNegativeAmount() const {
  // The order decides which amount is returned when several are negative: left, right, bottom,
  // then top. Zero counts as valid, and the result points at the held value, not at a copy.
  for (const ImaValue *amount : {&getLeft(), &getRight(), &getBottom(), &getTop()})
    if (amount->getNumber() < 0) return amount;
  return nullptr;
}

void ImaPad4OperationBase::growth(ImaValue &gx, ImaValue &gy) const {
  gx = ima_pad4_operation_base::sumOf(getLeft(), getRight());
  gy = ima_pad4_operation_base::sumOf(getTop(), getBottom());
}

void ImaPad4OperationBase::wholePixelGrowth(std::int32_t &gx, std::int32_t &gy) const {
  ImaValue x, y;
  growth(x, y);
  // The sum is made first and its fraction then dropped: 2.5 and 2.5 give 5, not 4. The unit is
  // not looked at, so the amounts should already be in pixels.
  gx = static_cast<std::int32_t>(x.getNumber());
  gy = static_cast<std::int32_t>(y.getNumber());
}

void ImaPad4OperationBase::leftAndTop(std::int32_t, std::int32_t, std::int32_t w, std::int32_t h,
                                      std::int32_t &leftPixels, std::int32_t &topPixels) {
  if (amountsInPixels()) {
    leftPixels = static_cast<std::int32_t>(getLeft().getNumber());
    topPixels = static_cast<std::int32_t>(getTop().getNumber());
    return;
  }
  // Other units become pixels at the input image's own resolution.
  DroskSmartPtr<ImaXyCoordSpace> space(getPrimaryImageInput()->getCoordSpace()->cloneXy());
  // The resolution must be selected before the conversions, which depend on it. For an input 10 cm
  // wide with w at 1000 there are 100 pixels to the cm, so a left border of 0.5 cm becomes 50
  // pixels. The selection is made on a clone, which leaves the input's own space untouched.
  space->selectResolutionByPixels(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  leftPixels = static_cast<std::int32_t>(space->convertHorizontalSpan(getLeft(), IMA_UNIT_PIXEL).getNumber());
  topPixels = static_cast<std::int32_t>(space->convertVerticalSpan(getTop(), IMA_UNIT_PIXEL).getNumber());
}
