#include "ImaAdaptSharpOperationBase.h"

#include <string>

#include "ImaAdaptSharpOpBase.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "declareAttribute.h"

namespace ima_adapt_sharp_operation_base {

const char *const kImaAdaptSharpOperationBaseFile = "ImaAdaptSharpOperationBase";

}  // namespace ima_adapt_sharp_operation_base

ImaAdaptSharpOperationBase::ImaAdaptSharpOperationBase(
    const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
    std::int16_t lowGradientThreshold, std::int16_t highGradientThreshold, std::int16_t maxGradient, double sigma,
    double minSharpeningFactor, double maxSharpeningFactor, double minSnr, double maxSnr, std::int16_t morphWindowSize,
    double morphSlope, double highPassGain, std::int16_t noiseBlockSize, double signalVariance, double minValue,
    double maxValue)
    : ImaOperation("in", "out") {
  declareAttribute("noiseTablePtr", noiseTable, this);
  declareAttribute("lowGradientThreshold", lowGradientThreshold, this);
  declareAttribute("highGradientThreshold", highGradientThreshold, this);
  declareAttribute("maxGradient", maxGradient, this);
  declareAttribute("sigma", sigma, this);
  declareAttribute("minSharpeningFactor", minSharpeningFactor, this);
  declareAttribute("maxSharpeningFactor", maxSharpeningFactor, this);
  declareAttribute("minSnr", minSnr, this);
  declareAttribute("maxSnr", maxSnr, this);
  declareAttribute("morphWindowSize", morphWindowSize, this);
  declareAttribute("morphSlope", morphSlope, this);
  declareAttribute("highPassGain", highPassGain, this);
  declareAttribute("noiseBlockSize", noiseBlockSize, this);
  declareAttribute("signalVariance", signalVariance, this);
  declareAttribute("minValue", minValue, this);
  declareAttribute("maxValue", maxValue, this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaAdaptSharpOperationBase::ImaAdaptSharpOperationBase(const ImaAdaptSharpOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaAdaptSharpOperationBase::~ImaAdaptSharpOperationBase() = default;

void ImaAdaptSharpOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  try {
    ImaAdaptSharpOpBase::checkParams(getParams());
  } catch (const ImaError &error) {
    // The rule's sentence, without the first line the error built for
    // itself.
    const std::string message = error.getMessage();
    const std::size_t headerEnd = message.find('\n');
    setStatus(ImaError(600, headerEnd == std::string::npos ? message : message.substr(headerEnd + 1),
                       ima_adapt_sharp_operation_base::kImaAdaptSharpOperationBaseFile, __LINE__));
    return;
  }
  getPrimaryImageOutput()->setDataOrg(getPrimaryImageOutput()->getDefaultDataOrg()->withSize(0, 0));
  clearStatus();
}
