/*
 * Passes pixels through while restating the image's colour space, coordinate space or physical
 * size. The constructor declares the four attributes that carry the requests, and setupTransform
 * reads them, checks them against the input and sets the output to match. A given coordinate space
 * takes precedence, and width and height are read only when there is none. Requests that can't be
 * met end in a status with code 153. determineOp then wraps the matching input tile for each tile
 * asked for.
 */
#include "ImaNopOperation.h"

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaNopOp.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "declareAttribute.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"

namespace ima_nop_operation {

const char *const kImaNopOperationFile = "ImaNopOperation";

DroskSmartPtr<ImaTransform> makeNop() { return DroskSmartPtr<ImaTransform>(new ImaNopOperation()); }

const ImaTransformFactoryEntry ImaNopOperationRegistryEntry("ImaNopOperation", "Nop", 2, 13, makeNop);

ImaError noResolutions(std::int32_t line) {
  return ImaError(153, "There are no available resolutions", kImaNopOperationFile, line);
}

}  // namespace ima_nop_operation

using ima_nop_operation::kImaNopOperationFile;
using ima_nop_operation::noResolutions;

void readAttributeValue(std::istream &stream, ConstDroskSmartPtr<ImaXyCoordSpace> &value) {
  ImaXyCoordSpace::readCoordSpacePointer(stream, value);
}

ImaNopOperation::ImaNopOperation(const DroskSmartPtr<ImaTransform> &input,
                                 const ConstDroskSmartPtr<ImaColorSpace> &colorSpace)
    : ImaPointOperation("in", "out") {
  declareColorSpaceAttribute("colorSpace", colorSpace, this);
  declareAttribute<ConstDroskSmartPtr<ImaXyCoordSpace>>("coordSpace", ConstDroskSmartPtr<ImaXyCoordSpace>(), this);
  declareAttribute<ImaValue>("width", ImaValue(0, IMA_UNIT_NORMALIZED), this);
  declareAttribute<ImaValue>("height", ImaValue(0, IMA_UNIT_NORMALIZED), this);
  // The attributes are declared before the connection is made. Without an input the operation
  // stays unconnected, as in the one that makeNop builds.
  if (!input.isNull()) getInputCP(0)->connect(input->getOutputCP(0));
}

// The bases named first are virtual and must be initialised here; ImaTransform takes other, while
// the reference count starts anew.
ImaNopOperation::ImaNopOperation(const ImaNopOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other) {}

ImaNopOperation::~ImaNopOperation() = default;

DroskSmartPtr<ImaTransform> ImaNopOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaNopOperation(*this));
}

// Rewrites w in place. With x at 10 cm, a width of 0 cm or 0 in a relative unit becomes x itself
// and sets fromInput; a nonzero relative width is worked out through the space in x's unit; 0 mm
// becomes 100 mm; and 50 mm stays as it is. The first test must precede the second, or a relative
// 0 would be converted instead of standing for the input's extent.
bool ImaNopOperation::settle(ImaValue &w, const ImaValue &x, bool horizontal, const ImaXyCoordSpace &space,
                             bool &fromInput, std::int32_t line) {
  fromInput = false;
  const bool relative = isRelativeUnit(w.getUnit());
  if (w.getNumber() == 0 && (w.getUnit() == x.getUnit() || relative)) {
    w = x;
    fromInput = true;
  } else if (relative) {
    w = horizontal ? space.horizontalSpanToPixels(w, x.getUnit()) : space.verticalSpanToPixels(w, x.getUnit());
  } else if (w.getNumber() == 0) {
    // Compatibility is tested before the conversion, so an extent that can't be expressed in the
    // wanted unit yields a status and false instead of a converted value.
    if (!w.isCompatible(x)) {
      setStatus(ImaError(153,
                         "Invalid unit conversion in ImaNopOperation: " + unitName(x.getUnit()) + " to " +
                             unitName(w.getUnit()),
                         kImaNopOperationFile, line));
      return false;
    }
    w = ImaValue(x, w.getUnit());
  }
  return true;
}

void ImaNopOperation::setupTransform() {
  ImaOperation::setupTransform();
  // The rest reads the input's spaces, so it goes on only if the base setup succeeded.
  if (!hasGoodStatus()) return;
  ImaImageInputCP *in = getPrimaryImageInput();
  ImaImageOutputCP *out = getPrimaryImageOutput();
  const ConstDroskSmartPtr<ImaColorSpace> colors = findColorSpaceAttribute("colorSpace", this)->getValue();
  if (!colors.isNull()) {
    const ConstDroskSmartPtr<ImaColorSpace> inColors = in->getColorSpace();
    // The band count comes from the input's colour space if it has one, else from the input
    // itself. A space of 3 bands on an input of 4 is refused, because the pixels are not
    // converted.
    const std::int32_t inBands = inColors.isNull() ? in->numBands() : inColors->getNumBands();
    if (colors->getNumBands() != inBands) {
      setStatus(ImaError(153,
                         "Nop operation labelled " + label + " has an input with " + std::to_string(inBands) +
                             " bands, but its color space has " + std::to_string(colors->getNumBands()) + " bands",
                         kImaNopOperationFile, 65));
      return;
    }
    out->setColorSpace(colors);
  }
  const ConstDroskSmartPtr<ImaXyCoordSpace> inSpace = in->getCoordSpace();
  const ConstDroskSmartPtr<ImaXyCoordSpace> requested =
      getAttributeValue<ConstDroskSmartPtr<ImaXyCoordSpace>>(this, "coordSpace");
  DroskSmartPtr<ImaXyCoordSpace> made;
  if (!requested.isNull()) {
    made = DroskSmartPtr<ImaXyCoordSpace>(requested->cloneXy());
    // With a pixel unit in either dimension, the input must support the requested space's largest
    // resolution as it stands. With other units the requested space is narrowed to the resolutions
    // it shares with the input.
    if (requested->xDimension().getUnit() == IMA_UNIT_PIXEL || requested->yDimension().getUnit() == IMA_UNIT_PIXEL) {
      std::uint32_t w = 0, h = 0;
      requested->getMaxResolution(w, h);
      if (!inSpace->isResolutionSupported(w, h)) {
        setStatus(noResolutions(82));
        return;
      }
    } else {
      made->intersectResolutions(inSpace.get());
    }
  } else {
    ImaValue w = getAttributeValue<ImaValue>(this, "width"), h = getAttributeValue<ImaValue>(this, "height");
    const ImaValue x = inSpace->xDimension().getWidth(), y = inSpace->yDimension().getWidth();
    bool wFromInput = false, hFromInput = false;
    if (!settle(w, x, true, *inSpace, wFromInput, 112) || !settle(h, y, false, *inSpace, hFromInput, 137)) return;
    // Nothing was asked for on either side, so the output's coordinate space is left alone.
    if (wFromInput && hFromInput) return;
    // Pixels are never resampled here, so an extent in pixels has to equal the input's: asking for
    // 320 pixels of an input 640 wide is an error. The height is held to the same rule below.
    if (w.getUnit() == IMA_UNIT_PIXEL && x.getUnit() == IMA_UNIT_PIXEL && !(w == x)) {
      setStatus(noResolutions(148));
      return;
    }
    if (h.getUnit() == IMA_UNIT_PIXEL && y.getUnit() == IMA_UNIT_PIXEL && !(h == y)) {
      setStatus(noResolutions(152));
      return;
    }
    // The new space is cloned to get an object of its own, which intersectResolutions can then
    // narrow.
    made = DroskSmartPtr<ImaXyCoordSpace>(inSpace->newSpaceKeepingDpu(w, h)->cloneXy());
    made->intersectResolutions(inSpace.get());
  }
  out->setCoordSpace(ConstDroskSmartPtr<ImaXyCoordSpace>(made.get()));
  // The intersection may have left no resolution at all. The output already has the space by then,
  // so the status is what tells of the failure.
  if (made->numResolutions() == 0) setStatus(noResolutions(165));
}

DroskSmartPtr<ImaImageOp> ImaNopOperation::determineOp(const ImaTileId &id, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>(new ImaNopOp(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, -1))));
}
