/*
 * Stores what the kernels need as named attributes and rebuilds typed values from them on request.
 * The constructor and getParameters go through the same field visitor, so the names used for
 * storing and for reading cannot drift apart. Set-up checks the sample types and then the debug
 * target, and last gives the output an organisation without a tile size.
 */
#include "ImaBBASOperationBase.h"

#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "orvDebugFolder.h"
#include "checkPrimaryDataTypes.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_bbas_operation_base {

const char *const kImaBBASOperationBaseFile = "ImaBBASOperationBase";

// In the same order as `lists` in the constructor, which pairs the two by index. The derived
// operation asks for the lists by these names.
const char *const kNoiseLists[] = {"noiseMeans", "noiseRedSigmas", "noiseGreenSigmas", "noiseBlueSigmas"};

// The tuning values and their attributes, in the record's order.
template <class Record, class Visit>
void eachField(Record &p, Visit &&visit) {
  // A new tuning field needs a line in this function. Without one it gets no attribute, and
  // getParameters returns the record's default for it whatever the caller passed in.
  visit("params.backGroundGain", p.backGroundGain);
  visit("params.noisyGain", p.noisyGain);
  visit("params.bBetterSNR", p.bBetterSNR);
  visit("params.gaussianFilterSize", p.gaussianFilterSize);
  visit("params.bSharpenMaxBelief", p.bSharpenMaxBelief);
  visit("params.minEdgeValue", p.minEdgeValue);
  visit("params.core", p.core);
  visit("params.bApplySqrt", p.bApplySqrt);
  visit("params.bAmosOnly", p.bAmosOnly);
  visit("params.bNoAmos", p.bNoAmos);
  visit("params.amosWindowSize", p.amosWindowSize);
  visit("params.amosSlope", p.amosSlope);
  visit("params.noisySNRHigh", p.noisySNRHigh);
  visit("params.noisySNRLow", p.noisySNRLow);
  visit("params.bBetterEdge", p.bBetterEdge);
  visit("params.hpAttenuate", p.hpAttenuate);
  visit("params.noiseAverageDown", p.noiseAverageDown);
  visit("params.noiseBlur", p.noiseBlur);
  visit("params.noiseAverageDownScale", p.noiseAverageDownScale);
  visit("params.minNoiseTableValue", p.minNoiseTableValue);
}

}  // namespace ima_bbas_operation_base

ImaBBASOperationBase::ImaBBASOperationBase(const DroskSmartPtr<ImaTransform> &source, const BBASParameters *parameters,
                                           const std::vector<double> *noiseMeans,
                                           const std::vector<double> *noiseRedSigmas,
                                           const std::vector<double> *noiseGreenSigmas,
                                           const std::vector<double> *noiseBlueSigmas,
                                           const std::vector<ImaBBASBeliefMap> *beliefMaps, const char *debugDir,
                                           const char *debugName, std::int32_t debugLevel)
    : ImaOperation("in", "out") {
  const std::vector<double> *lists[] = {noiseMeans, noiseRedSigmas, noiseGreenSigmas, noiseBlueSigmas};
  // The noise lists count only as a full set. With noiseMeans given but noiseBlueSigmas null, all
  // four attributes are declared empty. This also keeps the loop below from dereferencing a null
  // entry.
  const bool allLists =
      noiseMeans != nullptr && noiseRedSigmas != nullptr && noiseGreenSigmas != nullptr && noiseBlueSigmas != nullptr;
  for (std::size_t i = 0; i < 4; ++i)
    declareAttribute(ima_bbas_operation_base::kNoiseLists[i], allLists ? *lists[i] : std::vector<double>(), this);
  declareAttribute("beliefMaps", beliefMaps != nullptr ? *beliefMaps : std::vector<ImaBBASBeliefMap>(), this);
  // A local copy, because `parameters` may be null and the visitor needs a record to walk in
  // either case.
  BBASParameters record = parameters != nullptr ? *parameters : BBASParameters();
  ima_bbas_operation_base::eachField(
      record, [this](const char *name, const auto &value) { declareAttribute(name, value, this); });
  // The type is spelled out because the argument is a const char pointer and the getter asks for
  // std::string. Null becomes "" first, since a std::string must not be built from a null pointer.
  declareAttribute<std::string>("debugDir", debugDir != nullptr ? debugDir : "", this);
  declareAttribute<std::string>("debugName", debugName != nullptr ? debugName : "", this);
  declareAttribute<std::int32_t>("debugLevel", debugLevel, this);
  // A null source leaves the input unconnected, which is how the factory's maker creates the node.
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The reference count is not taken over: the copy starts with one of its own. It and ImaTransform
// are virtual bases, built by the most derived class, so ImaBBASOperation's copy constructor has
// to name them as well.
ImaBBASOperationBase::ImaBBASOperationBase(const ImaBBASOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaBBASOperationBase::~ImaBBASOperationBase() = default;

void ImaBBASOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  // The checks below run only on a node the general set-up has accepted.
  if (!hasGoodStatus()) return;
  if (!checkPrimaryDataTypes(*this, {ImaDataType::Short, ImaDataType::UnsignedChar}, 600,
                             ima_bbas_operation_base::kImaBBASOperationBaseFile, "short, and unsigned char"))
    return;
  // The kernels write their dumps there.
  if (!orvDebugTargetIsSafe(getDebugDir(), getDebugName())) {
    // Refused at every debug level, 0 included. The kernel tests the target again, but only when
    // it is about to write dumps, since it works with the values current when it is made.
    setStatus(ImaError(600, "Debug folder '" + getDebugDir() + "' and name '" + getDebugName() +
                                "' must stay under the debug root.",
                       ima_bbas_operation_base::kImaBBASOperationBaseFile, __LINE__));
    return;
  }
  // The kernel makes whole images: requests are not cut into tiles.
  getPrimaryImageOutput()->setDataOrg(getPrimaryImageOutput()->getDefaultDataOrg()->withSize(0, 0));
}

BBASParameters ImaBBASOperationBase::getParameters() const {
  BBASParameters p;
  // Starts from a default record and overwrites each field the visitor names.
  ima_bbas_operation_base::eachField(p, [this](const char *name, auto &value) {
    // decltype(value) is a reference type here. The attribute was declared under the plain field
    // type, so the reference is stripped before asking for it.
    value = getAttributeValue<std::remove_reference_t<decltype(value)>>(this, name);
  });
  return p;
}

std::vector<double> ImaBBASOperationBase::getNoiseList(const char *name) const {
  return getAttributeValue<std::vector<double>>(this, name);
}

// The maps come back as copies that share their bytes with the stored ones, so handing them to a
// kernel does not duplicate the belief data.
std::vector<ImaBBASBeliefMap> ImaBBASOperationBase::getBeliefMaps() const {
  return getAttributeValue<std::vector<ImaBBASBeliefMap>>(this, "beliefMaps");
}

std::string ImaBBASOperationBase::getDebugDir() const { return getAttributeValue<std::string>(this, "debugDir"); }
std::string ImaBBASOperationBase::getDebugName() const { return getAttributeValue<std::string>(this, "debugName"); }
// Only a level above 0 makes the kernel attach its debug handler to the filter.
std::int32_t ImaBBASOperationBase::getDebugLevel() const { return getAttributeValue<std::int32_t>(this, "debugLevel"); }
