/*
 * Registers the operation in the transform factory and builds its kernels. Set-up runs the base's
 * checks first and tests the input type afterwards. For a tile, determineOp hands the frame helper
 * a callback that takes a sample type, an image and a full-scale value, and kernelFor combines
 * these with the node's current attributes into one kernel.
 */
#include "ImaEBPGammaOperation.h"

#include "ImaEBPGammaOp.h"
#include "ImaImageInputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

namespace ima_ebp_gamma_operation {

const ImaTransformFactoryEntry ImaEBPGammaOperationRegistryEntry("ImaEBPGammaOperation", "EBPGamma", 2, 13, &ImaEBPGammaOperation::makeDefault);

template <class T>
DroskSmartPtr<ImaImageOp> kernelFor(const ImaEBPGammaOperation &node, Ima2DImage *image, std::int32_t maxValue) {
  // Any value but 255 selects the Romm12 names; the gamma limits and the edge threshold have one
  // attribute for both depths.
  const bool plain = maxValue == 255;
  return DroskSmartPtr<ImaImageOp>(new ImaEBPGammaOp<T>(
      DroskSmartPtr<Ima2DImage>(image), maxValue, getAttributeValue<double>(&node, "gammaLowThreshold"),
      getAttributeValue<double>(&node, "gammaHighThreshold"),
      getAttributeValue<double>(&node, plain ? "meanLowThresholdPercent" : "meanLowThresholdPercentRomm12"),
      getAttributeValue<double>(&node, plain ? "meanHighThresholdPercent" : "meanHighThresholdPercentRomm12"),
      getAttributeValue<double>(&node, "edgeThreshold"),
      getAttributeValue<double>(&node, plain ? "citrasScalar" : "citrasScalarRomm12")));
}

}  // namespace ima_ebp_gamma_operation

DroskSmartPtr<ImaTransform> ImaEBPGammaOperation::makeDefault() {
  // Plain and Romm12 values alternate: 39.06 and 30.07 are the low mean percentages, 48.82 and
  // 39.84 the high ones.
  return DroskSmartPtr<ImaTransform>(new ImaEBPGammaOperation(DroskSmartPtr<ImaTransform>(), 0.7, 2.0, 39.06, 30.07,
                                                              48.82, 39.84, 0.75, 0.5, 0.6));
}

ImaEBPGammaOperation::~ImaEBPGammaOperation() = default;

DroskSmartPtr<ImaTransform> ImaEBPGammaOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaEBPGammaOperation(*this));
}

void ImaEBPGammaOperation::setupTransform() {
  ImaEBPGammaOperationBase::setupTransform();
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaEBPGammaOperation::determineOp(const ImaTileId &id, std::int32_t) {
  // Only the type of sample is used, to choose the template; its value is not read.
  return imaEBPDetermineOp(*this, id, [this](auto sample, Ima2DImage *image, std::int32_t maxValue) {
    return ima_ebp_gamma_operation::kernelFor<decltype(sample)>(*this, image, maxValue);
  });
}
