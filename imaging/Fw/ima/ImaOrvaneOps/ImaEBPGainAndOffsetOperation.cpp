/*
 * Registers the gain and offset node with the transform factory and turns a node that has been set
 * up into a kernel for a concrete sample type. Set-up runs the base checks first and the input
 * type check after them. Later determineOp lets the EBP frame helper supply the sample type, input
 * image and full-scale value, and kernelFor reads the node's attributes to build the kernel.
 */
#include "ImaEBPGainAndOffsetOperation.h"

#include "ImaEBPGainAndOffsetOp.h"
#include "ImaImageInputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

namespace ima_ebp_gain_and_offset_operation {

const ImaTransformFactoryEntry ImaEBPGainAndOffsetOperationRegistryEntry("ImaEBPGainAndOffsetOperation",
                                                                         "EBPGainAndOffset", 2, 13, &ImaEBPGainAndOffsetOperation::makeDefault);

template <class T>
DroskSmartPtr<ImaImageOp> kernelFor(const ImaEBPGainAndOffsetOperation &node, Ima2DImage *image,
                                    std::int32_t maxValue) {
  // Full scale alone picks the attribute set: 255 reads the plain names, anything else the
  // "Romm12" ones. The shadow and highlight percent, the methods and applyFilter have one value
  // for both depths.
  const bool plain = maxValue == 255;
  return DroskSmartPtr<ImaImageOp>(new ImaEBPGainAndOffsetOp<T>(
      DroskSmartPtr<Ima2DImage>(image), maxValue,
      getAttributeValue<double>(&node, plain ? "blackOffsetPercent" : "blackOffsetPercentRomm12"),
      getAttributeValue<double>(&node, plain ? "whiteOffsetPercent" : "whiteOffsetPercentRomm12"),
      getAttributeValue<double>(&node, "shadowAndHighlightPercent"),
      getAttributeValue<short>(&node, plain ? "shadowThreshold" : "shadowThresholdRomm12"),
      getAttributeValue<short>(&node, plain ? "highlightThreshold" : "highlightThresholdRomm12"),
      getAttributeValue<unsigned char>(&node, "blackOffsetMethod"),
      getAttributeValue<unsigned char>(&node, "whiteOffsetMethod"),
      getAttributeValue<unsigned char>(&node, "shadowAndHighlightMethod"),
      getAttributeValue<bool>(&node, "applyFilter")));
}

}  // namespace ima_ebp_gain_and_offset_operation

DroskSmartPtr<ImaTransform> ImaEBPGainAndOffsetOperation::makeDefault() {
  // Paired arguments run 8-bit first, then 12-bit: black 0.1 and 0.08 percent, shadow thresholds 5
  // and 80, highlight thresholds 250 and 4000.
  return DroskSmartPtr<ImaTransform>(new ImaEBPGainAndOffsetOperation(DroskSmartPtr<ImaTransform>(), 0.1, 0.08, 0.15,
                                                                      0.1, 0.06, 5, 80, 250, 4000, 0, 1, 0, true));
}

ImaEBPGainAndOffsetOperation::~ImaEBPGainAndOffsetOperation() = default;

DroskSmartPtr<ImaTransform> ImaEBPGainAndOffsetOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaEBPGainAndOffsetOperation(*this));
}

void ImaEBPGainAndOffsetOperation::setupTransform() {
  ImaEBPGainAndOffsetOperationBase::setupTransform();
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaEBPGainAndOffsetOperation::determineOp(const ImaTileId &id, std::int32_t) {
  // Only the type of sample matters here; its value is never read.
  return imaEBPDetermineOp(*this, id, [this](auto sample, Ima2DImage *image, std::int32_t maxValue) {
    return ima_ebp_gain_and_offset_operation::kernelFor<decltype(sample)>(*this, image, maxValue);
  });
}
