#include "ImaShastaOperationBase.h"

#include <vector>

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "checkPrimaryDataTypes.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "orvDebugFolder.h"

namespace ima_shasta_operation_base {

const char *const kImaShastaOperationBaseFile = "ImaShastaOperationBase";

// The texts of the settings (key, version) have no attribute.
template <class T>
void declareField(const std::string &name, const T &value, ImaTransform *owner) {
  declareAttribute<T>(name, value, owner);
}
void declareField(const std::string &, const std::string &, ImaTransform *) {}

template <class T>
void readField(const ImaTransform *owner, const std::string &name, T &value) {
  value = getAttributeValue<T>(owner, name.c_str());
}
void readField(const ImaTransform *, const std::string &, std::string &) {}

// The eight carried settings of the pedestal filter, in their order.
template <class Visit, class Pfd>
void eachPfdField(Visit visit, Pfd &pfd) {
  visit("params.pfdParams.m_nLevels", pfd.nLevels);
  visit("params.pfdParams.m_minPyramidDimension", pfd.minPyramidDimension);
  visit("params.pfdParams.m_pedestalSigma", pfd.pedestalSigma);
  visit("params.pfdParams.m_gradientThresholdVec", pfd.gradientThresholdVec);
  visit("params.pfdParams.m_residualThresholdFactor", pfd.residualThresholdFactor);
  visit("params.pfdParams.m_controlSignalThreshold", pfd.controlSignalThreshold);
  visit("params.pfdParams.m_controlSignalGain", pfd.controlSignalGain);
  visit("params.pfdParams.m_nBaseFilterPasses", pfd.nBaseFilterPasses);
}

// The tables the pixel work reads (the histograms are not carried).
template <class Visit, class Results>
void eachAppliedTable(Visit visit, Results &results) {
  visit("results.toneLut", results.toneLut);
  visit("results.blackNoiseLut", results.blackNoiseLut);
  visit("results.shadowDesatLut", results.shadowDesatLut);
  visit("results.slopeLut", results.slopeLut);
  visit("results.astLut", results.astLut);
  visit("results.ataLut", results.ataLut);
}

std::string where(const ImaTransform &transform) {
  return " in " + transform.label + "(" + transform.className() + ").";
}

}  // namespace ima_shasta_operation_base

using namespace ima_shasta_operation_base;

ImaShastaOperationBase::ImaShastaOperationBase(const DroskSmartPtr<ImaTransform> &source, const ShastaParams *params,
                                               const ShastaResults *results, const char *debugDir,
                                               const char *debugName, std::int32_t debugLevel)
    : ImaOperation("in", "out") {
  const ShastaParams p = params != nullptr ? *params : ShastaParams();
  const ShastaResults r = results != nullptr ? *results : ShastaResults();
#define SHASTA_DECLARE(kind, type, name, tag, value) declareField("params." #name, p.name, this);
  SHASTA_PARAMS_FIELDS(SHASTA_DECLARE)
#undef SHASTA_DECLARE
  eachPfdField([this](const char *name, const auto &value) { declareField(name, value, this); }, p.pfd);
#define SHASTA_DECLARE(kind, type, name, tag, value) declareField("results." #name, r.name, this);
  SHASTA_RESULTS_SCALARS(SHASTA_DECLARE)
#undef SHASTA_DECLARE
  eachAppliedTable([this](const char *name, const auto &value) { declareField(name, value, this); }, r);
  declareAttribute<std::string>("debugDir", debugDir != nullptr ? debugDir : "", this);
  declareAttribute<std::string>("debugName", debugName != nullptr ? debugName : "", this);
  declareAttribute<std::int32_t>("debugLevel", debugLevel, this);
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaShastaOperationBase::ImaShastaOperationBase(const ImaShastaOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaShastaOperationBase::~ImaShastaOperationBase() = default;

void ImaShastaOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  if (!checkPrimaryDataTypes(*this, {ImaDataType::Short}, 600, kImaShastaOperationBaseFile)) return;
  // The kernel writes its debug images under this folder.
  const std::string folder = getDebugDir(), name = getDebugName();
  if (!orvDebugFolderIsSafe(folder)) {
    setStatus(ImaError(600, "Debug folder '" + folder + "' must stay under the debug root" + where(*this),
                       kImaShastaOperationBaseFile, __LINE__));
    return;
  }
  // The name comes before each dump's file name.
  if (!orvDebugTargetIsSafe(folder, name)) {
    setStatus(ImaError(600, "Debug name '" + name + "' must stay under the debug root" + where(*this),
                       kImaShastaOperationBaseFile, __LINE__));
    return;
  }
  getPrimaryImageOutput()->setDataOrg(getPrimaryImageOutput()->getDefaultDataOrg()->withSize(0, 0));
}

ShastaParams ImaShastaOperationBase::getParams() const {
  ShastaParams p;
#define SHASTA_READ(kind, type, name, tag, value) readField(this, "params." #name, p.name);
  SHASTA_PARAMS_FIELDS(SHASTA_READ)
#undef SHASTA_READ
  eachPfdField([this](const char *name, auto &value) { readField(this, name, value); }, p.pfd);
  return p;
}

ShastaResults ImaShastaOperationBase::getResults() const {
  ShastaResults r;
#define SHASTA_READ(kind, type, name, tag, value) readField(this, "results." #name, r.name);
  SHASTA_RESULTS_SCALARS(SHASTA_READ)
#undef SHASTA_READ
  eachAppliedTable([this](const char *name, auto &value) { readField(this, name, value); }, r);
  return r;
}

std::string ImaShastaOperationBase::getDebugDir() const { return getAttributeValue<std::string>(this, "debugDir"); }
std::string ImaShastaOperationBase::getDebugName() const { return getAttributeValue<std::string>(this, "debugName"); }
std::int32_t ImaShastaOperationBase::getDebugLevel() const { return getAttributeValue<std::int32_t>(this, "debugLevel"); }
