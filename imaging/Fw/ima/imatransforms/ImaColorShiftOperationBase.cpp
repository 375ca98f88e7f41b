/*
 * Holds the shift attributes and turns them into a kernel for one tile. The setters only store
 * values; makeOp reads them afresh for each tile, scales and converts them, then chooses between a
 * pass-through, an unclipped kernel and a clipped one. Derived classes supply the sample type and
 * call makeOp from determineOp.
 */
#include "ImaColorShiftOperationBase.h"

#include <cmath>
#include <limits>

#include "ImaColorShiftOpT.h"
#include "ImaColorSpace.h"
#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaNopOp.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaRoundHalfAway.h"
#include "imaTruncatedSample.h"

ImaColorShiftOperationBase::ImaColorShiftOperationBase(const DroskSmartPtr<ImaTransform> &input)
    : ImaPointOperation("in", "out") {
  shiftsAttribute = declareAttribute<std::vector<double>>("shifts", std::vector<double>(), this);
  declareAttribute<bool>("clip", true, this);
  declareAttribute<bool>("normalized", true, this);
  // Must follow the declarations, because setShift looks up "normalized" and writes through
  // shiftsAttribute.
  setShift(true, 0.0);
  if (!input.isNull()) setPrimaryInput(input, 0);
}

// The pointer is looked up again in the new object; copying it from other would leave the clone
// editing the original's attribute.
ImaColorShiftOperationBase::ImaColorShiftOperationBase(const ImaColorShiftOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaPointOperation(other),
      shiftsAttribute(findSimpleAttribute<std::vector<double>>(this, "shifts")) {}

ImaColorShiftOperationBase::~ImaColorShiftOperationBase() = default;

void ImaColorShiftOperationBase::setupTransform() { ImaPointOperation::setupTransform(); }

void ImaColorShiftOperationBase::setShift(bool normalized, double shift) {
  findSimpleAttribute<bool>(this, "normalized")->setValue(normalized);
  // Four entries are stored whatever the input; makeOp ignores those beyond the image's bands and
  // uses 0 for a fifth band.
  shiftsAttribute->setValue(std::vector<double>(4, shift));
}

void ImaColorShiftOperationBase::setShifts(bool normalized, double s0, double s1, double s2, double s3) {
  findSimpleAttribute<bool>(this, "normalized")->setValue(normalized);
  shiftsAttribute->setValue(std::vector<double>{s0, s1, s2, s3});
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaColorShiftOperationBase::makeOp(const ImaTileId &id) {
  using Kernel = ImaColorShiftOpT<T>;
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, -1));
  const bool clip = getAttributeValue<bool>(this, "clip");
  const bool normalized = getAttributeValue<bool>(this, "normalized");
  const ConstDroskSmartPtr<ImaColorSpace> space = getPrimaryImageOutput()->getColorSpace();
  double low = 0, high = 0;
  // Without a colour space the samples' own range stands in for it.
  if (space.isNull()) {
    ImaCoreMisc::getDataTypeMinMaxValues(ImaDataType(typeid(T), sizeof(T)), low, high);
  } else {
    low = space->minValue;
    high = space->maxValue;
  }
  // A normalized shift is a fraction of the range's maximum: with high = 255, a shift of 0.2
  // becomes 51. Otherwise the value is already in sample units.
  const double factor = normalized ? high : 1.0;
  const std::vector<double> &values = getShifts();
  // Only the bands the image has take part: a list from a text, however
  // long, adds nothing to the kernel.
  const std::int32_t n = image->dataOrg()->numBands;
  std::vector<typename Kernel::Shift> shifts(static_cast<std::size_t>(n > 0 ? n : 0));
  bool any = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0;
    if constexpr (std::is_floating_point_v<T>)
      shifts[i] = static_cast<float>(factor * v);
    else
      shifts[i] = imaRoundHalfAway<std::int32_t>(factor * v);
    // Tested after conversion, so a tiny shift can vanish for integer samples: 0.001 * 255 = 0.255
    // rounds to 0, while float samples keep it.
    any = any || shifts[i] != 0;
  }
  if (n < 1 || !any) return DroskSmartPtr<ImaImageOp>(new ImaNopOp(image));
  if (!clip) return DroskSmartPtr<ImaImageOp>(new Kernel(image, shifts));
  using Bound = typename Kernel::Bound;
  // The clip bounds are the colour space's limits converted to the kernel's bound type, not
  // necessarily the full range of T.
  return DroskSmartPtr<ImaImageOp>(
      new Kernel(image, shifts, imaTruncatedSample<Bound>(low), imaTruncatedSample<Bound>(high)));
}

// The template body is visible only in this source, so each sample type used by a derived class
// needs an instantiation here.
template DroskSmartPtr<ImaImageOp> ImaColorShiftOperationBase::makeOp<unsigned char>(const ImaTileId &);
template DroskSmartPtr<ImaImageOp> ImaColorShiftOperationBase::makeOp<short>(const ImaTileId &);
template DroskSmartPtr<ImaImageOp> ImaColorShiftOperationBase::makeOp<float>(const ImaTileId &);
