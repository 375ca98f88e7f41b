/*
 * Connects the noise reduction to the imaging framework: a registered factory function makes a
 * default operation, clone copies one, and determineOp builds the pixel kernel for a tile from the
 * input image, the noise table and the settings. The last two are read from the attributes on
 * every call, so a kernel gets the values current when it is made.
 */
#include "ImaPnrOperation.h"

#include "ImaCoreMisc.h"
#include "ImaImageInputCP.h"
#include "ImaPnrOp.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_pnr_operation {

const char *const kImaPnrOperationFile = "imaext\\h\\ImaPnrOp";

// A new operation: no source, no noise table, the default settings.
DroskSmartPtr<ImaTransform> makePnr() {
  return DroskSmartPtr<ImaTransform>(
      new ImaPnrOperation(DroskSmartPtr<ImaTransform>(), ConstDroskSmartPtr<Tsc1DLut>(), ImaPnrSettings()));
}

const ImaTransformFactoryEntry ImaPnrOperationRegistryEntry("ImaPnrOperation", "PNR", 2, 13, makePnr);

}  // namespace ima_pnr_operation

ImaPnrOperation::~ImaPnrOperation() = default;

DroskSmartPtr<ImaTransform> ImaPnrOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaPnrOperation(*this));
}

DroskSmartPtr<ImaImageOp> ImaPnrOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
  const ConstDroskSmartPtr<Tsc1DLut> table = getNoiseTablePtrAttribute();
  const ImaPnrSettings settings = getSettings();
  // The sample type picks the kernel's template argument. The input pointer is used unchecked, so
  // setupTransform, which refuses a null one, must have succeeded first.
  const ImaDataType type = getPrimaryImageInput()->commonPrecision();
  if (type == ImaDataType::UnsignedChar)
    return DroskSmartPtr<ImaImageOp>(new ImaPnrOp<unsigned char>(image, table, settings));
  if (type == ImaDataType::Short) return DroskSmartPtr<ImaImageOp>(new ImaPnrOp<short>(image, table, settings));
  if (type == ImaDataType::Float) return DroskSmartPtr<ImaImageOp>(new ImaPnrOp<float>(image, table, settings));
  // Has to throw, as no return follows it.
  ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_pnr_operation::kImaPnrOperationFile, __LINE__);
}
