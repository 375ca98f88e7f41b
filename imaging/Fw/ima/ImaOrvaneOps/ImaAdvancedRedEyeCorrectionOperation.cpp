/*
 * Registers the red-eye correction node with the transform factory and builds the kernel that does
 * the correcting. determineOp reads the input and the attributes at the moment of the call and
 * chooses the kernel's sample type; makeKernel then settles where the red eyes come from, either a
 * value op that asks the connected input or the attribute's list. Kernels of one node share its
 * lock for fetching that list and are all given the address of its correctedDefects.
 */
#include "ImaAdvancedRedEyeCorrectionOperation.h"

#include "ImaAdvancedRedEyeCorrectionOp.h"
#include "ImaCoreMisc.h"
#include "ImaImageInputCP.h"
#include "ImaSimpleResolutionDesc.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"

namespace ima_advanced_red_eye_correction_operation {

const char *const kImaAdvancedRedEyeCorrectionOperationFile = "ImaAdvancedRedEyeCorrectionOperation";

// The node starts with no inputs, no red eyes and a null parameter set, so setupTransform refuses
// it with error 600 until it has been given a set.
DroskSmartPtr<ImaTransform> makeAdvancedRedEyeCorrection() {
  return DroskSmartPtr<ImaTransform>(new ImaAdvancedRedEyeCorrectionOperation(
      DroskSmartPtr<ImaTransform>(), DroskSmartPtr<ImaTransform>(), ImaRedEyeDefectList(), nullptr,
      std::vector<double>()));
}

const ImaTransformFactoryEntry ImaAdvancedRedEyeCorrectionOperationRegistryEntry(
    "ImaAdvancedRedEyeCorrectionOperation", "AdvancedRedEyeCorrection", 2, 13, makeAdvancedRedEyeCorrection);

}  // namespace ima_advanced_red_eye_correction_operation

ImaAdvancedRedEyeCorrectionOperation::~ImaAdvancedRedEyeCorrectionOperation() = default;

// The copy constructor does not name defectsLock, so the clone gets a fresh mutex instead of
// sharing the one used by the source node's kernels.
DroskSmartPtr<ImaTransform> ImaAdvancedRedEyeCorrectionOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaAdvancedRedEyeCorrectionOperation(*this));
}

namespace ima_advanced_red_eye_correction_operation {

template <class T>
DroskSmartPtr<ImaImageOp> makeKernel(const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands,
                                     ImaSimpleInputCP<ImaRedEyeDefectList> *connected, DroskMutex *lock,
                                     const ImaRedEyeDefectList &defects, RE_Parameters *parameters,
                                     const std::shared_ptr<const RE_Parameters> &keep,
                                     const std::vector<double> &levels, ImaRedEyeDefectList *target,
                                     const std::string &name) {
  using Kernel = ImaAdvancedRedEyeCorrectionOp<T>;
  // A connected input wins: the attribute's list is then left unused, even if it holds red eyes.
  if (connected != nullptr) {
    // The red eyes of the picture at the size this kernel corrects.
    const ImaRect whole = image->imageRect();
    // Centres are recorded in pixels, so the request names the size of the very picture to be
    // corrected, say 1200 by 800 for an image rectangle of that size.
    const DroskSmartPtr<ImaDataDesc> size(new ImaSimpleResolutionDesc(whole.width, whole.height));
    const typename Kernel::DefectSource source(new ImaInputValueOp<ImaRedEyeDefectList>(connected, lock, size));
    return DroskSmartPtr<ImaImageOp>(new Kernel(image, bands, source, parameters, keep, levels, target, name));
  }
  return DroskSmartPtr<ImaImageOp>(new Kernel(image, bands, defects, parameters, keep, levels, target, name));
}

}  // namespace ima_advanced_red_eye_correction_operation

DroskSmartPtr<ImaImageOp> ImaAdvancedRedEyeCorrectionOperation::determineOp(const ImaTileId &id, std::int32_t) {
  using ima_advanced_red_eye_correction_operation::kImaAdvancedRedEyeCorrectionOperationFile;
  using ima_advanced_red_eye_correction_operation::makeKernel;
  DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
  ImaImageInputCP *in = getPrimaryImageInput();
  const std::int32_t bands = in->numBands();
  ImaSimpleInputCP<ImaRedEyeDefectList> *connected = defectsConnected() ? defectsInput() : nullptr;
  const ImaRedEyeDefectList &defects = getAttributeValue<ImaRedEyeDefectList>(this, "defects");
  RE_Parameters *parameters = getParameters();
  // Handed to the kernel next to the plain pointer, so that a set owned by the node lives as long
  // as the kernel using it.
  const std::shared_ptr<const RE_Parameters> keep = owner.keep(parameters);
  const std::vector<double> &levels = getAttributeValue<std::vector<double>>(this, "levels");
  const std::string &name = getAttributeValue<std::string>(this, "imageName");
  const ImaDataType type = in->commonPrecision();
  if (type == ImaDataType::UnsignedChar)
    return makeKernel<std::uint8_t>(image, bands, connected, &defectsLock, defects, parameters, keep, levels,
                                    &correctedDefects, name);
  if (type == ImaDataType::Short)
    return makeKernel<std::int16_t>(image, bands, connected, &defectsLock, defects, parameters, keep, levels,
                                    &correctedDefects, name);
  // No value is returned after this call, so it has to throw. For a node that was set up,
  // setupTransform has already refused these types.
  ImaCoreMisc::throwUnsupportedDataType(type, className(), kImaAdvancedRedEyeCorrectionOperationFile, 84);
}
