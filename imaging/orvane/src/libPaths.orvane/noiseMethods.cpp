/*
 * Sets up, runs and exports one of two noise reductions, with the choice kept in the capabilities'
 * own switches. The later calls expect "pnr", and "nra" too when Pnr is off, to be in the scene as
 * declareNoise leaves them. analyzeNoise and exportNoise both let switchedReduction pick the
 * reduction, by the analysis and the export switch respectively. Analysis then takes a table from
 * getNoiseTable, which prefers the order's estimate to the scene's own table; export only appends
 * the chosen capability to the pack.
 */
#include "noiseMethods.h"

#include <string>

#include "OrvAneOrderCapability.h"
#include "OrvNoiseTableCapability.h"
#include "OrvNraCapability.h"
#include "OrvOrder.h"
#include "OrvPnrCapability.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathAcquire.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

namespace noise_methods {

const char *const kNoiseMethodsFile = "orvane/src/libPaths.orvane/noiseMethods";
// These constants go into errors where other code puts __LINE__, so the position an error reports
// stays the same when code here is added or removed.
constexpr std::int32_t kDeclareTableLine = 41;
constexpr std::int32_t kDeclarePnrLine = 46;
constexpr std::int32_t kDeclareNraLine = 49;
constexpr std::int32_t kDeclareSelectorLine = 70;
constexpr std::int32_t kTableContextLine = 101;
constexpr std::int32_t kTableFindLine = 104;
constexpr std::int32_t kTableGetLine = 107;
constexpr std::int32_t kAnalyzePnrLine = 123;
constexpr std::int32_t kAnalyzeNraLine = 128;
constexpr std::int32_t kAnalyzeTableLine = 134;
constexpr std::int32_t kAnalyzeRunLine = 139;
constexpr std::int32_t kExportPnrLine = 156;
constexpr std::int32_t kExportNraLine = 162;
constexpr std::int32_t kExportAppendLine = 165;

// The reduction whose switch (`on` of a capability) is set, Pnr before
// Nra; "nra" is looked up only when Pnr's switch is clear. Neither: no
// error and both null.
OrvErrorPtr switchedReduction(OrvScene &scene, bool OrvCapability::*on, const char *function, std::int32_t pnrLine,
                              std::int32_t nraLine, DroskSmartPtr<OrvPnrCapability> &pnr,
                              DroskSmartPtr<OrvNraCapability> &nra) {
  // Looked up into a local, so the caller's pointer stays null unless the switch is on; a non-null
  // pointer is how callers learn the choice.
  DroskSmartPtr<OrvPnrCapability> foundPnr;
  if (OrvErrorPtr status = pathFindCapability(scene, "pnr", "Pnr", {function, kNoiseMethodsFile, pnrLine}, foundPnr);
      status != orvNoError)
    return status;
  if ((*foundPnr).*on) {
    pnr = foundPnr;
    return orvNoError;
  }
  DroskSmartPtr<OrvNraCapability> foundNra;
  if (OrvErrorPtr status = pathFindCapability(scene, "nra", "Nra", {function, kNoiseMethodsFile, nraLine}, foundNra);
      status != orvNoError)
    return status;
  if ((*foundNra).*on) nra = foundNra;
  return orvNoError;
}

// Both switches move together, so the reduction that is analysed is also the one exported unless
// something changes them later.
void setSwitches(OrvCapability &capability, bool on) {
  capability.isAnalysisEnabled = on;
  capability.isExportEnabled = on;
}

}  // namespace noise_methods

void declareNoise(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, std::int32_t selector) {
  namespace here = noise_methods;
  const char *const function = "declareNoise";
  if (OrvErrorPtr status = pathAcquire<OrvNoiseTableCapability>(
          scene, "noiseTable", true, {function, here::kNoiseMethodsFile, here::kDeclareTableLine});
      status != orvNoError) {
    error = status;
    return;
  }
  DroskSmartPtr<OrvPnrCapability> pnr;
  // Unlike "noiseTable", this one and "nra" are acquired without a switch value; the switch
  // statement below sets it.
  if (OrvErrorPtr status = OrvPnrCapability::acquire(scene, "pnr", pnr); status != orvNoError) {
    error = orvPropagateError(status, function, here::kNoiseMethodsFile, here::kDeclarePnrLine);
    return;
  }
  DroskSmartPtr<OrvNraCapability> nra;
  if (OrvErrorPtr status = OrvNraCapability::acquire(scene, "nra", nra); status != orvNoError) {
    error = orvPropagateError(status, function, here::kNoiseMethodsFile, here::kDeclareNraLine);
    return;
  }
  // Reached only after all three capabilities are acquired, so a bad selector is reported with
  // that work already done. Selector 2 turns pnr off and nra on, and switchedReduction then passes
  // over Pnr and returns Nra.
  switch (selector) {
    case kNoNoiseReduction:
      here::setSwitches(*pnr, false);
      here::setSwitches(*nra, false);
      break;
    case kNraNoiseReduction:
      here::setSwitches(*pnr, false);
      here::setSwitches(*nra, true);
      break;
    case kPnrNoiseReduction:
      here::setSwitches(*pnr, true);
      here::setSwitches(*nra, false);
      break;
    default:
      error = OrvError::createFromString(1, function,
                                         "Invalid noise enable selector = " + std::to_string(selector) + " ",
                                         here::kNoiseMethodsFile, here::kDeclareSelectorLine);
      return;
  }
  error = orvNoError;
}

void NoiseMethods::getNoiseTable(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                 DroskSmartPtr<OrvNoiseTable> *table) {
  namespace here = noise_methods;
  const char *const function = "NoiseMethods::getNoiseTable";
  if (!scene || table == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or table is null.", here::kNoiseMethodsFile, here::kTableContextLine);
    return;
  }
  // The roll-wide estimate wins; without a usable one the scene's own
  // table serves, so neither a missing nor an unanalysed estimate is an error.
  if (OrvOrder *order = scene ? scene->getOwningOrder() : nullptr) {
    OrvCapabilityPtr found;
    // A failed lookup, a capability of another type and a failed getResults fall through to the
    // scene's table, and their errors are dropped. dynamic_cast gives null for a null pointer too.
    if (order->findCapability("aneOrder", found) == orvNoError)
      if (auto *estimate = dynamic_cast<OrvAneOrderCapability *>(found.get()))
        if (estimate->getResults(*table) == orvNoError) {
          error = orvNoError;
          return;
        }
  }
  OrvSceneContextPtr context;
  if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) {
    error = orvPropagateError(status, function, here::kNoiseMethodsFile, here::kTableContextLine);
    return;
  }
  // The lookup serves as a check that the scene has "noiseTable"; the table itself comes from the
  // static call below, which takes just the context.
  DroskSmartPtr<OrvNoiseTableCapability> noiseTable;
  if (OrvErrorPtr status = pathFindCapability(*scene, "noiseTable", "NoiseTable",
                                              {function, here::kNoiseMethodsFile, here::kTableFindLine}, noiseTable);
      status != orvNoError) {
    error = status;
    return;
  }
  // Received in a local and copied to *table only on success, so a failure of this step does not
  // change the caller's pointer.
  OrvNoiseTablePtr found;
  if (OrvErrorPtr status = OrvNoiseTableCapability::getNoiseTable(context, found); status != orvNoError) {
    error = orvPropagateError(status, function, here::kNoiseMethodsFile, here::kTableGetLine);
    return;
  }
  *table = found;
  error = orvNoError;
}

void analyzeNoise(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, float exposureLevel, bool panDetected,
                  std::int32_t value) {
  namespace here = noise_methods;
  const char *const function = "analyzeNoise";
  error = orvNoError;
  if (!scene) {
    error = OrvError::create(105, function, "Parameter scene is null.", here::kNoiseMethodsFile, here::kAnalyzePnrLine);
    return;
  }
  DroskSmartPtr<OrvPnrCapability> pnr;
  DroskSmartPtr<OrvNraCapability> nra;
  // The assignment sets error and is tested in one go: a failure returns at once, and with neither
  // reduction on the call ends with no error, before a noise table is looked for.
  if ((error = here::switchedReduction(*scene, &OrvCapability::isAnalysisEnabled, function, here::kAnalyzePnrLine,
                                       here::kAnalyzeNraLine, pnr, nra)) != orvNoError ||
      (!pnr && !nra))
    return;
  DroskSmartPtr<OrvNoiseTable> table;
  OrvErrorPtr status;
  NoiseMethods::getNoiseTable(status, scene, &table);
  if (status != orvNoError) {
    error = orvPropagateError(status, function, here::kNoiseMethodsFile, here::kAnalyzeTableLine);
    return;
  }
  // Exactly one of the two is set here. value reaches Pnr alone, as Nra's analysis does not take
  // it.
  status = pnr ? pnr->analyze(scene, table, exposureLevel, panDetected, value)
               : nra->analyze(scene, table, exposureLevel, panDetected);
  if (status != orvNoError) error = orvPropagateError(status, function, here::kNoiseMethodsFile, here::kAnalyzeRunLine);
}

void exportNoise(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack) {
  namespace here = noise_methods;
  const char *const function = "exportNoise";
  error = orvNoError;
  if (!scene) {
    error = OrvError::create(105, function, "Parameter scene is null.", here::kNoiseMethodsFile, here::kExportPnrLine);
    return;
  }
  DroskSmartPtr<OrvPnrCapability> pnr;
  DroskSmartPtr<OrvNraCapability> nra;
  if ((error = here::switchedReduction(*scene, &OrvCapability::isExportEnabled, function, here::kExportPnrLine,
                                       here::kExportNraLine, pnr, nra)) != orvNoError ||
      (!pnr && !nra))
    return;
  // Brings either reduction to the common base type, so that one append call serves both. One of
  // them is non-null here, since the test above returned otherwise.
  const DroskSmartPtr<OrvSceneCapability> chosen =
      pnr ? DroskSmartPtr<OrvSceneCapability>(pnr.get()) : DroskSmartPtr<OrvSceneCapability>(nra.get());
  OrvErrorPtr appended;
  opuAppendParamPack(appended, chosen, pack, false);
  // error already holds no error from switchedReduction, so success needs no assignment.
  if (appended != orvNoError)
    error = orvPropagateError(appended, function, here::kNoiseMethodsFile, here::kExportAppendLine);
}
