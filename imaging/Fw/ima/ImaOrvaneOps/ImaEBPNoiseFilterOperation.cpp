/*
 * Makes the noise filter available to the transform factory and creates a kernel to suit the
 * input. The node itself does no pixel work: determineOp receives the sample type and full-scale
 * value through its callback, and kernelFor reads the attributes at that moment and passes them to
 * the new kernel as plain values.
 */
#include "ImaEBPNoiseFilterOperation.h"

#include "ImaEBPNoiseFilterOp.h"
#include "ImaImageInputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

namespace ima_ebp_noise_filter_operation {

const ImaTransformFactoryEntry ImaEBPNoiseFilterOperationRegistryEntry("ImaEBPNoiseFilterOperation", "EBPNoiseFilter",
                                                                       2, 13, &ImaEBPNoiseFilterOperation::makeDefault);

template <class T>
DroskSmartPtr<ImaImageOp> kernelFor(const ImaEBPNoiseFilterOperation &node, Ima2DImage *image,
                                    std::int32_t maxValue) {
  // Coring level, boost and filter size depend on the depth, with Romm12 for any value but 255;
  // the pad settings are shared.
  const bool plain = maxValue == 255;
  return DroskSmartPtr<ImaImageOp>(new ImaEBPNoiseFilterOp<T>(
      DroskSmartPtr<Ima2DImage>(image), static_cast<T>(maxValue),
      getAttributeValue<float>(&node, plain ? "coringLevel" : "coringLevelRomm12"),
      getAttributeValue<float>(&node, plain ? "boost" : "boostRomm12"),
      getAttributeValue<float>(&node, plain ? "filterSize" : "filterSizeRomm12"),
      getAttributeValue<ImaPadOp::Pad>(&node, "pad"), getAttributeValue<double>(&node, "padValue")));
}

}  // namespace ima_ebp_noise_filter_operation

DroskSmartPtr<ImaTransform> ImaEBPNoiseFilterOperation::makeDefault() {
  // Values come in pairs, plain then Romm12: coring level 20 and 700, boost 2 and 5, filter size
  // 10 and 20.
  return DroskSmartPtr<ImaTransform>(new ImaEBPNoiseFilterOperation(DroskSmartPtr<ImaTransform>(), 20, 700, 2, 5, 10,
                                                                    20, ImaPadOp::EXTEND, 0.0));
}

ImaEBPNoiseFilterOperation::~ImaEBPNoiseFilterOperation() = default;

DroskSmartPtr<ImaTransform> ImaEBPNoiseFilterOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaEBPNoiseFilterOperation(*this));
}

void ImaEBPNoiseFilterOperation::setupTransform() {
  ImaEBPNoiseFilterOperationBase::setupTransform();
  // The type test is reached only when the base's set-up has succeeded.
  if (hasGoodStatus()) checkInputTypeSwitchable(0);
}

DroskSmartPtr<ImaImageOp> ImaEBPNoiseFilterOperation::determineOp(const ImaTileId &id, std::int32_t) {
  return imaEBPDetermineOp(*this, id, [this](auto sample, Ima2DImage *image, std::int32_t maxValue) {
    return ima_ebp_noise_filter_operation::kernelFor<decltype(sample)>(*this, image, maxValue);
  });
}
