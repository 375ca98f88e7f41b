/*
 * Registers the contrast operation and creates its kernel for each tile. The base class keeps the
 * contrast value and does the general set-up; this class then checks the input type and matches
 * the output's precision to one of three kernel types.
 */
#include "ImaContrastOperation.h"

#include "ImaContrastOpT.h"
#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_contrast_operation {

DroskSmartPtr<ImaTransform> makeContrast() { return DroskSmartPtr<ImaTransform>(new ImaContrastOperation()); }

const ImaTransformFactoryEntry ImaContrastOperationRegistryEntry("ImaContrastOperation", "Contrast", 2, 11,
                                                                 makeContrast);

}  // namespace ima_contrast_operation

ImaContrastOperation::ImaContrastOperation(const DroskSmartPtr<ImaTransform> &input, double contrast)
    : ImaContrastOperationBase(input, contrast) {}

ImaContrastOperation::ImaContrastOperation(const ImaContrastOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaContrastOperationBase(other) {}

ImaContrastOperation::~ImaContrastOperation() = default;

DroskSmartPtr<ImaTransform> ImaContrastOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaContrastOperation(*this));
}

void ImaContrastOperation::setupTransform() {
  ImaContrastOperationBase::setupTransform();
  // The type is checked only when the base set-up succeeded, leaving an earlier error status in
  // place.
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

// Contrast and precision are read again for each tile, so nothing is cached between calls. All
// three kernels take the same image and contrast and differ only in sample type; a new type needs
// a branch here. Any other precision ends in the throwing call, after which there is no return.
DroskSmartPtr<ImaImageOp> ImaContrastOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const double contrast = getContrast();
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, -1));
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar)
    return DroskSmartPtr<ImaImageOp>(new ImaContrastOpT<unsigned char>(image, contrast));
  if (type == ImaDataType::Short) return DroskSmartPtr<ImaImageOp>(new ImaContrastOpT<short>(image, contrast));
  if (type == ImaDataType::Float) return DroskSmartPtr<ImaImageOp>(new ImaContrastOpT<float>(image, contrast));
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaContrastOperation", 53);
}
