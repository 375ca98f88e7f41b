/*
 * Registers the red-eye detection node and computes its output, a list of red eyes, on demand.
 * prepareInputsForItem announces which picture will be needed, and computeData later chooses the
 * sample type and runs the detection kernel on it through detect. Both ask requestedSize whether
 * the item names a size the input offers, so the picture announced and the picture read are chosen
 * by the same rule. The kernel writes the number of faces straight into the node's faceCount.
 */
#include "ImaAdvancedRedEyeDetectionOperation.h"

#include "ImaAdvancedRedEyeDetectionOp.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaSimpleResolutionDesc.h"
#include "ImaXySimpleRegion.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"

namespace ima_advanced_red_eye_detection_operation {

const char *const kImaAdvancedRedEyeDetectionOperationFile = "ImaAdvancedRedEyeDetectionOperation";

// The node starts without input or parameter set and in automatic mode; the last argument is the
// manual switch.
DroskSmartPtr<ImaTransform> makeAdvancedRedEyeDetection() {
  return DroskSmartPtr<ImaTransform>(
      new ImaAdvancedRedEyeDetectionOperation(DroskSmartPtr<ImaTransform>(), nullptr, false));
}

const ImaTransformFactoryEntry ImaAdvancedRedEyeDetectionOperationRegistryEntry(
    "ImaAdvancedRedEyeDetectionOperation", "AdvancedRedEyeDetection", 2, 13, makeAdvancedRedEyeDetection);

// The size the item was asked for, when the input offers exactly that
// size; false otherwise.
bool requestedSize(ImaImageInputCP &in, const ImaRenderedItem *item, std::int32_t &width, std::int32_t &height) {
  // A cast of null gives null, so a missing item, an item of another type and a request that is
  // not a resolution all end in false.
  const auto *typed = dynamic_cast<const ImaSimpleRenderedItem<ImaRedEyeDefectList> *>(item);
  const auto *size = typed == nullptr ? nullptr : dynamic_cast<const ImaSimpleResolutionDesc *>(typed->request.get());
  // Sizes below 1 are turned away before the casts to unsigned below, where -1 would become
  // 4294967295.
  if (size == nullptr || size->width <= 0 || size->height <= 0) return false;
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = in.getCoordSpace();
  // Both sides must match exactly. If the input offers 2000 by 1500 and 1000 by 750, a request for
  // 1000 by 750 succeeds, while 1000 by 751 gives false and leaves width and height untouched.
  for (std::uint32_t k = 0; k < space->numResolutions(); ++k) {
    std::uint32_t w = 0, h = 0;
    space->getResolutionPixels(k, w, h);
    if (w == static_cast<std::uint32_t>(size->width) && h == static_cast<std::uint32_t>(size->height)) {
      width = size->width;
      height = size->height;
      return true;
    }
  }
  return false;
}

template <class T>
ImaRedEyeDefectList detect(ImaAdvancedRedEyeDetectionOperation &operation, const ImaRenderedItem *item,
                           RE_Parameters *parameters, const std::shared_ptr<const RE_Parameters> &keep,
                           RE_Progress *progress) {
  ImaImageInputCP *in = operation.getPrimaryImageInput();
  std::int32_t width = 0, height = 0;
  // Without an exact match the input's picture is taken with no size given. Each record carries
  // the size of the picture it was found in, so the list can still be used at another resolution.
  DroskSmartPtr<Ima2DImage> image(requestedSize(*in, item, width, height) ? in->get2DImage(width, height)
                                                                           : in->get2DImage());
  // The kernel lives only for this call, so the pointers it gets to the node and the progress
  // object need not outlast it.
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
  // The cast fails for null as well as for an item of another type, so both end in error 3.
  if (typed == nullptr)
    throw ImaError(3, "The red-eye detection gives only its list of red eyes", className(), __LINE__);
  RE_Parameters *parameters = getParameters();
  // Held in a local until the function returns, so a set owned by the node stays alive throughout
  // the detection.
  const std::shared_ptr<const RE_Parameters> keep = owner.keep(parameters);
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar)
    typed->value = detect<std::uint8_t>(*this, item, parameters, keep, progress);
  else if (type == ImaDataType::Short)
    typed->value = detect<std::int16_t>(*this, item, parameters, keep, progress);
  else
    ImaCoreMisc::throwUnsupportedDataType(type, className(), kImaAdvancedRedEyeDetectionOperationFile, 107);
  // Comes last, so that an item whose detection threw is not marked as holding a value.
  typed->setValid(true);
}

void ImaAdvancedRedEyeDetectionOperation::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                                               ImaSmartRenderedItemVector &dependencies) {
  ensureSetUp();
  ImaImageInputCP *in = getPrimaryImageInput();
  auto *picture = in->getConnectedImageOutput(true);
  std::int32_t width = 0, height = 0;
  // With no connected picture or no exact size, the base class decides what is needed, matching
  // the case where detect reads the picture without a size.
  if (picture == nullptr || !ima_advanced_red_eye_detection_operation::requestedSize(*in, item.get(), width, height)) {
    ImaAdvancedRedEyeDetectionOperationBase::prepareInputsForItem(item, dependencies);
    return;
  }
  const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(in->getCoordSpace()));
  wanted->toPixels(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  // Detection looks at the whole picture, so the rectangle covers the full grid set in the line
  // before, for example 0, 0, 1000, 750 for a request of 1000 by 750.
  wanted->setPixelRect(ImaRect(0, 0, width, height));
  picture->getImageStreamData("generateDependencies")
      ->generateDependencies(backwardTransformRegion(wanted, 0, 0), dependencies);
}
