#include "ImaImageSource.h"

#include "ImaError.h"
#include "ImaImageOutputCP.h"

namespace ima_image_source {

const char *const kImaImageSourceFile = "ImaImageSource";

}  // namespace ima_image_source

ImaImageSource::ImaImageSource() : ImaOperation(nullptr, nullptr) {
  setPrimaryIO(nullptr, addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("out"))));
}

ImaImageSource::ImaImageSource(const ImaImageSource &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other), sourceFlag(other.sourceFlag) {}

ImaImageSource::~ImaImageSource() = default;

ImaInputConnectionPoint *ImaImageSource::addInputPoint(const DroskSmartPtr<ImaInputConnectionPoint> &) {
  throw ImaError(103, "Cannot add an Input Connection Point to an ImaImageSource.",
                 ima_image_source::kImaImageSourceFile, __LINE__);
}

void ImaImageSource::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &, ImaSmartRenderedItemVector &) {}

ImaDataType ImaImageSource::dataTypeForBitDepth(std::int32_t bits) {
  // Whole bytes; anything at or below zero rounds to no bytes at all.
  const std::int32_t rounded = bits <= 0 ? 0 : (bits + 7) / 8 * 8;
  switch (rounded) {
    case 8:
      return ImaDataType(ImaDataType::UnsignedChar);
    case 16:
      // Signed: full-range 16-bit samples read negative here. Operations
      // dispatch only on the 8-bit, signed 16-bit and float types, so the
      // mapping stays until the file sources take unsigned samples.
      return ImaDataType(ImaDataType::Short);
    case 32:
      return ImaDataType(ImaDataType::Long);
    default:
      throw ImaError(9, "The files data precision is not yet supported.", ima_image_source::kImaImageSourceFile,
                     __LINE__);
  }
}
