/*
 * Declares the attributes of the gain and offset operation and checks them against the depth of
 * the input. The constructor stores every setting as a named attribute, so later code finds it by
 * name and type instead of through a member. During set-up the frame helper receives a callback
 * that takes the full-scale value, and checkAttributes uses that value to pick the 8-bit or 12-bit
 * set before checkParameters tests it.
 */
#include "ImaEBPGainAndOffsetOperationBase.h"

#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaEBPFrame.h"

ImaEBPGainAndOffsetOperationBase::ImaEBPGainAndOffsetOperationBase(
    const DroskSmartPtr<ImaTransform> &source, double blackOffsetPercent, double blackOffsetPercentRomm12,
    double whiteOffsetPercent, double whiteOffsetPercentRomm12, double shadowAndHighlightPercent,
    short shadowThreshold, short shadowThresholdRomm12, short highlightThreshold, short highlightThresholdRomm12,
    unsigned char blackOffsetMethod, unsigned char whiteOffsetMethod, unsigned char shadowAndHighlightMethod,
    bool applyFilter)
    : ImaOperation("in", "out") {
  // Name and type together form the contract with checkAttributes and the kernel factory, which
  // read the same strings with the same template types; change them in all three places at once.
  declareAttribute<double>("blackOffsetPercent", blackOffsetPercent, this);
  declareAttribute<double>("blackOffsetPercentRomm12", blackOffsetPercentRomm12, this);
  declareAttribute<double>("whiteOffsetPercent", whiteOffsetPercent, this);
  declareAttribute<double>("whiteOffsetPercentRomm12", whiteOffsetPercentRomm12, this);
  declareAttribute<double>("shadowAndHighlightPercent", shadowAndHighlightPercent, this);
  declareAttribute<short>("shadowThreshold", shadowThreshold, this);
  declareAttribute<short>("shadowThresholdRomm12", shadowThresholdRomm12, this);
  declareAttribute<short>("highlightThreshold", highlightThreshold, this);
  declareAttribute<short>("highlightThresholdRomm12", highlightThresholdRomm12, this);
  declareAttribute<unsigned char>("blackOffsetMethod", blackOffsetMethod, this);
  declareAttribute<unsigned char>("whiteOffsetMethod", whiteOffsetMethod, this);
  declareAttribute<unsigned char>("shadowAndHighlightMethod", shadowAndHighlightMethod, this);
  declareAttribute<bool>("applyFilter", applyFilter, this);
  if (!source.isNull()) connect(0, source, 0);
}

// The reference count is default-constructed, not copied, because the new object has owners of its
// own. Virtual bases are initialised by the most derived class, so a derived copy constructor has
// to repeat these initialisers.
ImaEBPGainAndOffsetOperationBase::ImaEBPGainAndOffsetOperationBase(const ImaEBPGainAndOffsetOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaEBPGainAndOffsetOperationBase::~ImaEBPGainAndOffsetOperationBase() = default;

std::string ImaEBPGainAndOffsetOperationBase::checkParameters(
    std::int32_t maxValue, double blackOffsetPercent, double whiteOffsetPercent, double shadowAndHighlightPercent,
    short shadowThreshold, short highlightThreshold, unsigned char blackOffsetMethod, unsigned char whiteOffsetMethod,
    unsigned char shadowAndHighlightMethod, bool) {
  // Written as a negated inside test so that NaN, which fails every comparison, counts as outside.
  const auto outside = [](double v, double low, double high) { return !(v >= low && v <= high); };
  // Full scale is tested first because the threshold limits below are built from it.
  if (maxValue != 255 && maxValue != 4095) return "maxValue must be 255 or 4095";
  if (outside(blackOffsetPercent, 0, 100)) return "Invalid value for blackOffsetPercent - must be between 0 and 100";
  if (outside(whiteOffsetPercent, 0, 100)) return "Invalid value for whiteOffsetPercent - must be between 0 and 100";
  if (outside(shadowAndHighlightPercent, 0, 100))
    return "Invalid value for shadowAndHighlightPercent - must be between 0 and 100";
  if (shadowThreshold < 0 || shadowThreshold > maxValue)
    return "Invalid value for shadowThreshold - must be between 0 and " + std::to_string(maxValue);
  // The highlight must lie strictly above the shadow: with a shadow threshold of 5 on 8-bit input,
  // 6 to 255 pass and 5 is refused.
  if (highlightThreshold <= shadowThreshold || highlightThreshold > maxValue)
    return "Invalid value for highlightThreshold - must be between " + std::to_string(shadowThreshold + 1) + " and " +
           std::to_string(maxValue);
  // The methods are unsigned, so an upper bound is the whole test.
  if (blackOffsetMethod > 1) return "Invalid value for blackOffsetMethod - must be 0 or 1.";
  if (whiteOffsetMethod > 1) return "Invalid value for whiteOffsetMethod - must be 0 or 1.";
  if (shadowAndHighlightMethod > 1) return "Invalid value for shadowAndHighlightMethod - must be 0 or 1.";
  return "";
}

std::string ImaEBPGainAndOffsetOperationBase::checkAttributes(std::int32_t maxValue) const {
  const bool plain = maxValue == 255;
  return checkParameters(
      maxValue, getAttributeValue<double>(this, plain ? "blackOffsetPercent" : "blackOffsetPercentRomm12"),
      getAttributeValue<double>(this, plain ? "whiteOffsetPercent" : "whiteOffsetPercentRomm12"),
      getAttributeValue<double>(this, "shadowAndHighlightPercent"),
      getAttributeValue<short>(this, plain ? "shadowThreshold" : "shadowThresholdRomm12"),
      getAttributeValue<short>(this, plain ? "highlightThreshold" : "highlightThresholdRomm12"),
      getAttributeValue<unsigned char>(this, "blackOffsetMethod"),
      getAttributeValue<unsigned char>(this, "whiteOffsetMethod"),
      getAttributeValue<unsigned char>(this, "shadowAndHighlightMethod"), getAttributeValue<bool>(this, "applyFilter"));
}

void ImaEBPGainAndOffsetOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  // A failed default set-up keeps its own status; the attribute checks run only on a good one.
  if (!hasGoodStatus()) return;
  imaEBPSetUp(*this, [this](std::int32_t maxValue) { return checkAttributes(maxValue); }, true);
}
