#include "ImaAdvancedRedEyeDetectionOperation.h"

#include "ImaAdvancedRedEyeDetectionOp.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"

namespace ima_advanced_red_eye_detection_operation {

const char *const kImaAdvancedRedEyeDetectionOperationFile = "ImaAdvancedRedEyeDetectionOperation";

DroskSmartPtr<ImaTransform> makeAdvancedRedEyeDetection() {
  return DroskSmartPtr<ImaTransform>(
      new ImaAdvancedRedEyeDetectionOperation(DroskSmartPtr<ImaTransform>(), nullptr, false));
}

const ImaTransformFactoryEntry ImaAdvancedRedEyeDetectionOperationRegistryEntry(
    "ImaAdvancedRedEyeDetectionOperation", "AdvancedRedEyeDetection", 2, 13, makeAdvancedRedEyeDetection);

template <class T>
ImaRedEyeDefectList detect(ImaAdvancedRedEyeDetectionOperation &operation, RE_Parameters *parameters,
                           const std::shared_ptr<const RE_Parameters> &keep, RE_Progress *progress) {
  ImaImageInputCP *in = operation.getPrimaryImageInput();
  DroskSmartPtr<Ima2DImage> image(in->get2DImage());
  ImaAdvancedRedEyeDetectionOp<T> kernel(image, in->numBands(), parameters, keep,
                                         getAttributeValue<bool>(&operation, "manual"), &operation.faceCount,
                                         getAttributeValue<std::string>(&operation, "imageName"), progress);
  return kernel.computeValue();
}

}  // namespace ima_advanced_red_eye_detection_operation

ImaAdvancedRedEyeDetectionOperation::~ImaAdvancedRedEyeDetectionOperation() = default;

DroskSmartPtr<ImaTransform> ImaAdvancedRedEyeDetectionOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaAdvancedRedEyeDetectionOperation(*this));
}

void ImaAdvancedRedEyeDetectionOperation::computeData(ImaRenderedItem *item, ImaRenderedItem *) {
  using ima_advanced_red_eye_detection_operation::detect;
  using ima_advanced_red_eye_detection_operation::kImaAdvancedRedEyeDetectionOperationFile;
  auto *typed = dynamic_cast<ImaSimpleRenderedItem<ImaRedEyeDefectList> *>(item);
  if (typed == nullptr)
    throw ImaError(3, "The red-eye detection gives only its list of red eyes", className(), __LINE__);
  RE_Parameters *parameters = getParameters();
  const std::shared_ptr<const RE_Parameters> keep = owner.keep(parameters);
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar)
    typed->value = detect<std::uint8_t>(*this, parameters, keep, progress);
  else if (type == ImaDataType::Short)
    typed->value = detect<std::int16_t>(*this, parameters, keep, progress);
  else
    ImaCoreMisc::throwUnsupportedDataType(type, className(), kImaAdvancedRedEyeDetectionOperationFile, 107);
  typed->setValid(true);
}
