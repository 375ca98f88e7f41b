/*
 * Applies a look-up table to an image whose element type is known only at run time. Set-up checks
 * the input type and converts an attribute table to the output's type; each render then picks the
 * kernel template for that type. A table from the input connection skips the conversion and
 * reaches the kernel through a value op.
 */
#include "ImaLutOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageOutputCP.h"
#include "ImaLutOpT.h"
#include "ImaNopOp.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_lut_operation {

DroskSmartPtr<ImaTransform> makeLut() { return DroskSmartPtr<ImaTransform>(new ImaLutOperation()); }

const ImaTransformFactoryEntry ImaLutOperationRegistryEntry("ImaLutOperation", "LUT", 2, 12, makeLut);

template <class T>
DroskSmartPtr<ImaImageOp> kernel(const DroskSmartPtr<Ima2DImage> &image, bool fromInput,
                                 const DroskSmartPtr<ImaValueOp<ImaLutOperationBase::LutPointer>> &valueOp,
                                 const ImaLutOperationBase::LutPointer &prepared) {
  // Only a table from the input goes in as a value op, since it is not known until the render; an
  // attribute table is passed as it was prepared.
  if (fromInput) return DroskSmartPtr<ImaImageOp>(new ImaLutOpT<T>(image, valueOp));
  return DroskSmartPtr<ImaImageOp>(new ImaLutOpT<T>(image, prepared));
}

}  // namespace ima_lut_operation

ImaLutOperation::ImaLutOperation(const DroskSmartPtr<ImaTransform> &input, const LutPointer &table)
    : ImaLutOperationBase(input, table) {}

ImaLutOperation::ImaLutOperation(const ImaLutOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaLutOperationBase(other) {}

ImaLutOperation::~ImaLutOperation() = default;

DroskSmartPtr<ImaTransform> ImaLutOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaLutOperation(*this));
}

void ImaLutOperation::setupTransform() {
  ImaLutOperationBase::setupTransform();
  // The conversion reads the output's element type, so it has to follow the base set-up and needs
  // a good status.
  if (!hasGoodStatus() || !checkInputTypeSwitchable(0)) return;
  if (!lutFromInput) convertLut();
}

DroskSmartPtr<ImaImageOp> ImaLutOperation::determineOp(const ImaTileId &id, std::int32_t) {
  using namespace ima_lut_operation;
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
  const auto values = valueOp();
  if (values.isNull()) return DroskSmartPtr<ImaImageOp>(new ImaNopOp(image));
  // This is the type convertLut converted to, so the elements of preparedLut match the kernel's T.
  const ImaDataType type = getPrimaryImageOutput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar) return kernel<unsigned char>(image, lutFromInput, values, preparedLut);
  if (type == ImaDataType::Short) return kernel<short>(image, lutFromInput, values, preparedLut);
  if (type == ImaDataType::Float) return kernel<float>(image, lutFromInput, values, preparedLut);
  ImaCoreMisc::throwUnsupportedDataType(type, className(), "ImaLutOperation", lutFromInput ? 77 : 81);
}
