#include "ImaCitrasOperationBase.h"

#include "blockToneAttributes.h"
#include "declareAttribute.h"

namespace ima_citras_operation_base {

const char *const kImaCitrasOperationBaseFile = "ImaCitrasOperationBase";

}  // namespace ima_citras_operation_base

ImaCitrasOperationBase::ImaCitrasOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                               const ConstDroskSmartPtr<Tsc1DLut> &toneLut, double sigma,
                                               std::int32_t blockSize, std::uint8_t minAvoidance,
                                               std::int16_t maxGradient, std::int16_t lowGradientThreshold,
                                               std::int16_t highGradientThreshold, bool bDoClipping,
                                               std::int16_t minValue, std::int16_t maxValue)
    : ImaOperation("in", "out") {
  declareAttribute("toneLutPtr", toneLut, this);
  ImaCitrasParams defaults;
  defaults.sigma = sigma;
  defaults.blockSize = blockSize;
  defaults.minAvoidance = minAvoidance;
  defaults.maxGradient = maxGradient;
  defaults.lowGradientThreshold = lowGradientThreshold;
  defaults.highGradientThreshold = highGradientThreshold;
  defaults.bDoClipping = bDoClipping;
  defaults.minValue = minValue;
  defaults.maxValue = maxValue;
  declareBlockToneSettings(*this, defaults);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaCitrasOperationBase::ImaCitrasOperationBase(const ImaCitrasOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaCitrasOperationBase::~ImaCitrasOperationBase() = default;

void ImaCitrasOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  checkBlockToneSetUp(*this, ima_citras_operation_base::kImaCitrasOperationBaseFile);
}
