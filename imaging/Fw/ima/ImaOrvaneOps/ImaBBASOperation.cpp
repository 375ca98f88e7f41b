/*
 * Registers the BBAS node with the transform factory and chooses the kernel for the input's sample
 * type. The type is read anew on each kernel request, and the new kernel gets the attribute values
 * current at that moment.
 */
#include "ImaBBASOperation.h"

#include "ImaBBASOp.h"
#include "ImaCoreMisc.h"
#include "ImaTransformFactoryEntry.h"

namespace ima_bbas_operation {

const char *const kImaBBASOperationFile = "ImaBBASOperation";

// Null arguments make the base declare its defaults: empty lists, a default tuning record and
// empty debug strings, with no input connected.
DroskSmartPtr<ImaTransform> makeBBAS() {
  return DroskSmartPtr<ImaTransform>(new ImaBBASOperation(DroskSmartPtr<ImaTransform>(), nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

const ImaTransformFactoryEntry ImaBBASOperationRegistryEntry("ImaBBASOperation", "BBAS", 2, 6, makeBBAS);

template <class T>
DroskSmartPtr<ImaImageOp> kernelFor(const ImaBBASOperation &node, Ima2DImage *image) {
  return DroskSmartPtr<ImaImageOp>(new ImaBBASOp<T>(
      DroskSmartPtr<Ima2DImage>(image), node.getParameters(), node.getNoiseList("noiseMeans"),
      node.getNoiseList("noiseRedSigmas"), node.getNoiseList("noiseGreenSigmas"), node.getNoiseList("noiseBlueSigmas"),
      node.getBeliefMaps(), node.getDebugDir(), node.getDebugName(), node.getDebugLevel()));
}

}  // namespace ima_bbas_operation

ImaBBASOperation::~ImaBBASOperation() = default;

DroskSmartPtr<ImaTransform> ImaBBASOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaBBASOperation(*this));
}

void ImaBBASOperation::setupTransform() {
  ImaBBASOperationBase::setupTransform();
  // Runs only after a good base set-up, so an error found there is not followed by a second check.
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaBBASOperation::determineOp(const ImaTileId &id, std::int32_t) {
  Ima2DImage *image = getMatchingPixelInput(id, 0, 0);
  const ImaDataType type = image->dataOrg()->getDataType();
  switch (type.code()) {
    case 0:
      return ima_bbas_operation::kernelFor<unsigned char>(*this, image);
    case 1:
      return ima_bbas_operation::kernelFor<short>(*this, image);
    // The call has to throw: no kernel is returned after it.
    default:
      ImaCoreMisc::throwUnsupportedDataType(type, className(), ima_bbas_operation::kImaBBASOperationFile, __LINE__);
  }
}
