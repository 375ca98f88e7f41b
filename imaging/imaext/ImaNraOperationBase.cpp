/*
 * Keeps the noise table and four numeric settings as named attributes and turns them into an image
 * op for a requested tile. The constructor declares the attributes, and the getters read them back
 * by name and type, so both ends have to change together. Setup adjusts the output's data
 * organisation, and determineOp later picks the op's sample type from the input's precision.
 */
#include "ImaNraOperationBase.h"

#include "ImaCoreMisc.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaNraOp.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_nra_operation_base {

const char *const kImaNraOperationBaseFile = "imaext\\ImaNraOperation";

}  // namespace ima_nra_operation_base

ImaNraOperationBase::ImaNraOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                         const ConstDroskSmartPtr<Tsc1DLut> &noiseTable, std::int16_t filterSize,
                                         std::int16_t minValue, std::int16_t maxValue, float scaleFactor)
    : ImaOperation("in0", "out") {
  declareAttribute("noiseTablePtr", noiseTable, this);
  declareAttribute<std::int16_t>("filterSize", filterSize, this);
  declareAttribute<std::int16_t>("minValue", minValue, this);
  declareAttribute<std::int16_t>("maxValue", maxValue, this);
  declareAttribute<float>("scaleFactor", scaleFactor, this);
  // An operation may be built unconnected: a null input skips the connection, while the attributes
  // are declared either way.
  if (!input.isNull()) connect(0, input, 0);
}

ImaNraOperationBase::ImaNraOperationBase(const ImaNraOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaNraOperationBase::~ImaNraOperationBase() = default;

ConstDroskSmartPtr<Tsc1DLut> ImaNraOperationBase::getNoiseTablePtr() const {
  return getAttributeValue<ConstDroskSmartPtr<Tsc1DLut>>(this, "noiseTablePtr");
}
std::int16_t ImaNraOperationBase::getFilterSize() const { return getAttributeValue<std::int16_t>(this, "filterSize"); }
std::int16_t ImaNraOperationBase::getMinValue() const { return getAttributeValue<std::int16_t>(this, "minValue"); }
std::int16_t ImaNraOperationBase::getMaxValue() const { return getAttributeValue<std::int16_t>(this, "maxValue"); }
float ImaNraOperationBase::getScaleFactor() const { return getAttributeValue<float>(this, "scaleFactor"); }

void ImaNraOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  // The output is touched only after the base setup has ended with a good status.
  if (!hasGoodStatus()) return;
  ImaImageOutputCP *output = getPrimaryImageOutput();
  const ConstDroskSmartPtr<ImaDataOrg> org = output->getDefaultDataOrg();
  // The kernel produces the whole image at once: no tile size.
  if (!org.isNull()) output->setDataOrg(org->withSize(0, 0));
  checkInputTypeSwitchable(-1);
}

DroskSmartPtr<ImaImageOp> ImaNraOperationBase::determineOp(const ImaTileId &id, std::int32_t) {
  // The tile's input and the attributes are read anew at each call, so an op carries the settings
  // as they stood when it was built.
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, -1));
  const ConstDroskSmartPtr<Tsc1DLut> table = getNoiseTablePtr();
  const std::int16_t size = getFilterSize(), low = getMinValue(), high = getMaxValue();
  const float scale = getScaleFactor();
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  // The op's template type has to match the input's samples: a Short input gives ImaNraOp<short>.
  // The three types listed are the whole supported set; another type goes to the default branch,
  // which reports the type together with the class name.
  switch (type.code()) {
    case ImaDataType::UnsignedChar:
      return DroskSmartPtr<ImaImageOp>(new ImaNraOp<unsigned char>(image, table, size, low, high, scale));
    case ImaDataType::Short:
      return DroskSmartPtr<ImaImageOp>(new ImaNraOp<short>(image, table, size, low, high, scale));
    case ImaDataType::Float:
      return DroskSmartPtr<ImaImageOp>(new ImaNraOp<float>(image, table, size, low, high, scale));
    default:
      ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_nra_operation_base::kImaNraOperationBaseFile,
                                            __LINE__);
  }
}
