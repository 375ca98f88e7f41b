/*
 * Decides where the table comes from and what output it produces, and leaves the choice of kernel
 * to the subclasses. Set-up records the source in lutFromInput. For an attribute table it also
 * checks the channels against the image bands, adjusts the output's colour space and layout, and
 * keeps the table in preparedLut. The subclass then calls convertLut, and at render time valueOp
 * serves whichever source was found, so it depends on a completed set-up.
 */
#include "ImaLutOperationBase.h"

#include <string>

#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "declareAttribute.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"
#include <typeinfo>
#include "tscFromIma.h"
#include "tscTableElement.h"

namespace ima_lut_operation_base {

const char *const kImaLutOperationBaseFile = "ImaLutOperation";

}  // namespace ima_lut_operation_base

using ima_lut_operation_base::kImaLutOperationBaseFile;

ImaLutOperationBase::ImaLutOperationBase(const DroskSmartPtr<ImaTransform> &input, const LutPointer &table)
    : ImaPointOperation("in", "out") {
  lutAttribute = declareAttribute<LutPointer>("lut", table, this);
  declareColorSpaceAttribute("colorSpace", ConstDroskSmartPtr<ImaColorSpace>(), this);
  lutInput = static_cast<ImaSimpleInputCP<LutPointer> *>(
      addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<LutPointer>("lut"))));
  if (!input.isNull()) connect(0, input, 0);
}

// The attribute and the input are found by name in the copied transform, since other's pointers
// refer to other's own objects. lutFromInput and preparedLut keep their defaults until the copy is
// set up.
ImaLutOperationBase::ImaLutOperationBase(const ImaLutOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaPointOperation(other),
      lutAttribute(findSimpleAttribute<LutPointer>(this, "lut")),
      lutInput(dynamic_cast<ImaSimpleInputCP<LutPointer> *>(getInputCP(findInputIndex("lut")))) {}

ImaLutOperationBase::~ImaLutOperationBase() = default;

void ImaLutOperationBase::setupTransform() {
  // Reset first, so that an early return below cannot leave the table or the source of a previous
  // set-up in force.
  lutFromInput = false;
  preparedLut = LutPointer();
  // An input connected to an output of another value type is ignored, and the attribute's table is
  // used instead.
  if (lutInput != nullptr && lutInput->getConnectedOutput(true) != nullptr &&
      lutInput->getConnectedOutput(true)->valueType() == typeid(LutPointer)) {
    lutFromInput = true;
    if (lutInput->isStatusGood()) {
      ImaOperation::setupTransform();
    } else {
      DroskError error;
      lutInput->getStatusError(error);
      error.appendMessage("The LUT input to transform " + label + "(" + className() + ") has bad status");
      setStatus(error);
    }
    // The band checks below need the table's channel count, and a table from the input is not
    // fetched during set-up.
    return;
  }
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  const LutPointer table = getLut();
  if (table.isNull()) return;
  ImaImageOutputCP *out = getPrimaryImageOutput();
  const std::int32_t K = table->numChannels, B = out->numBands();
  // With B = 4, K = 1 and K = 4 pass and K = 3 is refused; with B = 1 every K passes.
  if (K != 1 && K != B && B != 1) {
    setStatus(ImaError(600,
                       "The number of bands in the lut (" + std::to_string(K) +
                           ") does not match the number in the input image (" + std::to_string(B) + ")",
                       kImaLutOperationBaseFile, 122));
    return;
  }
  const ConstDroskSmartPtr<ImaColorSpace> space = findColorSpaceAttribute("colorSpace", this)->getValue();
  if (!space.isNull()) {
    // A one-channel table keeps the input's band count; otherwise the table's channels decide.
    // With K = 3 and a one-band image the colour space must have 3 bands.
    const std::int32_t N = K == 1 ? getPrimaryImageInput()->numBands() : K;
    if (space->getNumBands() != N) {
      setStatus(ImaError(600,
                         "The number of bands specified by the colorSpace attribute (" +
                             std::to_string(space->getNumBands()) + ") does not match the number in the output image (" +
                             std::to_string(N) + ")",
                         kImaLutOperationBaseFile, 134));
      return;
    }
    out->setColorSpace(space);
    if (out->getDefaultDataOrg()->numBands != N) out->setDataOrg(out->getDefaultDataOrg()->withBands(N));
  } else if (B == 1 && K != 1) {
    const ConstDroskSmartPtr<ImaColorSpace> current = out->getColorSpace();
    // Without a colour space on the input the range is the samples' own.
    const double low = current.isNull() ? 0 : current->minValue, high = current.isNull() ? 255 : current->maxValue;
    out->setColorSpace(ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(K, low, high)));
    out->setDataOrg(out->getDefaultDataOrg()->withBands(K));
  }
  // Still in the table's own element type; convertLut replaces it with the converted one.
  preparedLut = getLut();
}

void ImaLutOperationBase::convertLut() {
  const LutPointer table = getLut();
  if (table.isNull()) return;
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  preparedLut = LutPointer(Tsc1DLut::makeConverted(*table, tscFromIma(type)));
  if (preparedLut.isNull())
    setStatus(ImaError(600,
                       std::string("Could not convert lut from type ") + tscPrecisionName(table->getPrecision()) +
                           " to " + type.name(),
                       kImaLutOperationBaseFile, 158));
}

DroskSmartPtr<ImaValueOp<ImaLutOperationBase::LutPointer>> ImaLutOperationBase::valueOp() {
  using Op = ImaValueOp<LutPointer>;
  if (lutFromInput) return DroskSmartPtr<Op>(new ImaInputValueOp<LutPointer>(lutInput, &lutFetchLock));
  // The null op is how determineOp learns that there is no table and returns the pass-through
  // kernel.
  if (preparedLut.isNull()) return DroskSmartPtr<Op>();
  return DroskSmartPtr<Op>(new ImaSimpleValueOp<LutPointer>(preparedLut));
}
