/*
 * Holds the operation's settings as named attributes and tests them during set-up. The constructor
 * declares them, and setupTransform passes checkAttributes to the frame helper as a callback.
 * checkAttributes reads the set that belongs to the given full-scale value and hands it to the
 * static checkParameters. An empty text means success all along this path.
 */
#include "ImaEBPGammaOperationBase.h"

#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

ImaEBPGammaOperationBase::ImaEBPGammaOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                                   double gammaLowThreshold, double gammaHighThreshold,
                                                   double meanLowThresholdPercent, double meanLowThresholdPercentRomm12,
                                                   double meanHighThresholdPercent,
                                                   double meanHighThresholdPercentRomm12, double edgeThreshold,
                                                   double citrasScalar, double citrasScalarRomm12)
    : ImaOperation("in", "out") {
  // The names are keys: checkAttributes and the kernel factory of ImaEBPGammaOperation look the
  // values up by the same text and type, so a renaming must reach both.
  declareAttribute<double>("gammaLowThreshold", gammaLowThreshold, this);
  declareAttribute<double>("gammaHighThreshold", gammaHighThreshold, this);
  declareAttribute<double>("meanLowThresholdPercent", meanLowThresholdPercent, this);
  declareAttribute<double>("meanLowThresholdPercentRomm12", meanLowThresholdPercentRomm12, this);
  declareAttribute<double>("meanHighThresholdPercent", meanHighThresholdPercent, this);
  declareAttribute<double>("meanHighThresholdPercentRomm12", meanHighThresholdPercentRomm12, this);
  declareAttribute<double>("edgeThreshold", edgeThreshold, this);
  declareAttribute<double>("citrasScalar", citrasScalar, this);
  declareAttribute<double>("citrasScalarRomm12", citrasScalarRomm12, this);
  // Without a source the input is left unconnected, as in makeDefault.
  if (!source.isNull()) connect(0, source, 0);
}

// DroskRefCount and ImaTransform are virtual bases, so their initialisers here count only when
// this class is the most derived one; ImaEBPGammaOperation repeats them. The reference count part
// is built afresh, not copied from the other object.
ImaEBPGammaOperationBase::ImaEBPGammaOperationBase(const ImaEBPGammaOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaEBPGammaOperationBase::~ImaEBPGammaOperationBase() = default;

std::string ImaEBPGammaOperationBase::checkParameters(std::int32_t maxValue, double gammaLowThreshold,
                                                      double gammaHighThreshold, double meanLowThresholdPercent,
                                                      double meanHighThresholdPercent, double edgeThreshold,
                                                      double citrasScalar) {
  // Written as a negated inside test so that NaN, for which both comparisons are false, counts as
  // outside. Both ends of the range are allowed.
  const auto outside = [](double v, double low, double high) { return !(v >= low && v <= high); };
  if (maxValue != 255 && maxValue != 4095) return "maxValue must be 255 or 4095";
  if (outside(gammaLowThreshold, 0, 5)) return "Invalid value for gammaLowThreshold - must be between 0 and 5";
  if (outside(gammaHighThreshold, 0, 5)) return "Invalid value for gammaHighThreshold - must be between 0 and 5";
  if (outside(meanLowThresholdPercent, 0, 100))
    return "Invalid value for meanLowThresholdPercent - must be between 0 and 100";
  if (outside(meanHighThresholdPercent, 0, 100))
    return "Invalid value for meanHighThresholdPercent - must be between 0 and 100";
  if (outside(edgeThreshold, 0, 1)) return "Invalid value for edgeThreshold - must be between 0 or 1.";
  // There is no upper limit; the negated form refuses NaN here too.
  if (!(citrasScalar >= 0)) return "Invalid value for citrasScalar - must be nonnegative.";
  return "";
}

std::string ImaEBPGammaOperationBase::checkAttributes(std::int32_t maxValue) const {
  // Any value but 255 reads the Romm12 set; checkParameters then refuses the value itself unless
  // it is 4095.
  const bool plain = maxValue == 255;
  return checkParameters(
      maxValue, getAttributeValue<double>(this, "gammaLowThreshold"),
      getAttributeValue<double>(this, "gammaHighThreshold"),
      getAttributeValue<double>(this, plain ? "meanLowThresholdPercent" : "meanLowThresholdPercentRomm12"),
      getAttributeValue<double>(this, plain ? "meanHighThresholdPercent" : "meanHighThresholdPercentRomm12"),
      getAttributeValue<double>(this, "edgeThreshold"),
      getAttributeValue<double>(this, plain ? "citrasScalar" : "citrasScalarRomm12"));
}

void ImaEBPGammaOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  // After a failed default set-up neither the input nor the attributes are examined.
  if (!hasGoodStatus()) return;
  imaEBPSetUp(*this, [this](std::int32_t maxValue) { return checkAttributes(maxValue); }, true);
}
