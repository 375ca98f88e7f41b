/*
 * Declares the noise filter's attributes and refuses negative ones. During set-up the frame helper
 * receives checkAttributes as a callback, which picks the attribute set by full-scale value and
 * passes it on to checkParameters. The kernel's outputInfo calls the same static test on the
 * values it was built with, so both places apply one rule.
 */
#include "ImaEBPNoiseFilterOperationBase.h"

#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

ImaEBPNoiseFilterOperationBase::ImaEBPNoiseFilterOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                                               float coringLevel, float coringLevelRomm12, float boost,
                                                               float boostRomm12, float filterSize,
                                                               float filterSizeRomm12, ImaPadOp::Pad pad,
                                                               double padValue)
    : ImaOperation("in", "out") {
  // The name and type given here must match the getAttributeValue calls in checkAttributes and in
  // the kernel factory of ImaEBPNoiseFilterOperation.
  declareAttribute<float>("coringLevel", coringLevel, this);
  declareAttribute<float>("coringLevelRomm12", coringLevelRomm12, this);
  declareAttribute<float>("boost", boost, this);
  declareAttribute<float>("boostRomm12", boostRomm12, this);
  declareAttribute<float>("filterSize", filterSize, this);
  declareAttribute<float>("filterSizeRomm12", filterSizeRomm12, this);
  declareAttribute<ImaPadOp::Pad>("pad", pad, this);
  declareAttribute<double>("padValue", padValue, this);
  if (!source.isNull()) connect(0, source, 0);
}

ImaEBPNoiseFilterOperationBase::ImaEBPNoiseFilterOperationBase(const ImaEBPNoiseFilterOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaEBPNoiseFilterOperationBase::~ImaEBPNoiseFilterOperationBase() = default;

std::string ImaEBPNoiseFilterOperationBase::checkParameters(float coringLevel, float boost, float filterSize,
                                                            ImaPadOp::Pad, double) {
  // The negated comparisons also refuse NaN. Zero is allowed: a boost of 0, for example, leaves
  // the kernel's fixed gains of 0.4 and 0.2.
  if (!(coringLevel >= 0)) return "Invalid value for coringLevel - must be non-negative";
  if (!(boost >= 0)) return "Invalid value for boost - must be non-negative";
  if (!(filterSize >= 0)) return "Invalid value for filterSize - must be non-negative";
  return "";
}

std::string ImaEBPNoiseFilterOperationBase::checkAttributes(std::int32_t maxValue) const {
  // The full-scale value only selects the names; unlike the gamma operation's test,
  // checkParameters does not receive it here.
  const bool plain = maxValue == 255;
  return checkParameters(getAttributeValue<float>(this, plain ? "coringLevel" : "coringLevelRomm12"),
                         getAttributeValue<float>(this, plain ? "boost" : "boostRomm12"),
                         getAttributeValue<float>(this, plain ? "filterSize" : "filterSizeRomm12"),
                         getAttributeValue<ImaPadOp::Pad>(this, "pad"), getAttributeValue<double>(this, "padValue"));
}

void ImaEBPNoiseFilterOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  // The frame helper runs only after a default set-up that succeeded.
  if (!hasGoodStatus()) return;
  imaEBPSetUp(*this, [this](std::int32_t maxValue) { return checkAttributes(maxValue); }, true);
}
