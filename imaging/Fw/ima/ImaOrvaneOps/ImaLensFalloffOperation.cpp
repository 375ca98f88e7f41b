/*
 * Registers the lens falloff operation and picks its pixel kernel. Set-up runs the base's
 * attribute checks first and then tests the input type. determineOp reads the attributes each time
 * it is called and builds a kernel for the input's sample type, or a pass-through when there is
 * nothing to correct.
 */
#include "ImaLensFalloffOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageInputCP.h"
#include "ImaLensFalloffOp.h"
#include "ImaNopOp.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"

namespace ima_lens_falloff_operation {

const char *const kImaLensFalloffOperationFile = "ImaLensFalloffOperation";

const ImaTransformFactoryEntry ImaLensFalloffOperationRegistryEntry("ImaLensFalloffOperation", "LensFalloff", 2, 13,
                                                                    &ImaLensFalloffOperation::makeDefault);

}  // namespace ima_lens_falloff_operation

DroskSmartPtr<ImaTransform> ImaLensFalloffOperation::makeDefault() {
  // The constructor skips connecting a null source, so "in" starts out open.
  return DroskSmartPtr<ImaTransform>(new ImaLensFalloffOperation(DroskSmartPtr<ImaTransform>(), 255, 255, 1));
}

ImaLensFalloffOperation::~ImaLensFalloffOperation() = default;

DroskSmartPtr<ImaTransform> ImaLensFalloffOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaLensFalloffOperation(*this));
}

void ImaLensFalloffOperation::setupTransform() {
  ImaLensFalloffOperationBase::setupTransform();
  // Skipped after a failure, so that the base's error stays the reported one.
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaLensFalloffOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
  const float scale = getAttributeValue<float>(this, "scale");
  const float maximum = getAttributeValue<float>(this, "maximum");
  const float stops = getAttributeValue<float>(this, "stops");
  // Tested before truncation, so a scale of 0.5 passes here and becomes 0 below; the kernel then
  // builds no tables and copies its input unchanged.
  if (scale == 0 || stops == 0) return DroskSmartPtr<ImaImageOp>(new ImaNopOp(image));
  // Truncated toward zero, held to 32 bits.
  const auto whole = [](float v) {
    // A float beyond the 32-bit range has no defined conversion, and 2.1e9 lies just inside it;
    // 254.9 becomes 254.
    return static_cast<std::int32_t>(v >= 2.1e9f ? 2.1e9f : v <= -2.1e9f ? -2.1e9f : v);
  };
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  switch (type.code()) {
    case ImaDataType::UnsignedChar:
      return DroskSmartPtr<ImaImageOp>(new ImaLensFalloffOp<unsigned char>(image, whole(scale), whole(maximum), stops));
    case ImaDataType::Short:
      return DroskSmartPtr<ImaImageOp>(new ImaLensFalloffOp<short>(image, whole(scale), whole(maximum), stops));
    case ImaDataType::Float:
      return DroskSmartPtr<ImaImageOp>(new ImaLensFalloffOp<float>(image, whole(scale), whole(maximum), stops));
    default:
      ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_lens_falloff_operation::kImaLensFalloffOperationFile,
                                            __LINE__);
  }
}
