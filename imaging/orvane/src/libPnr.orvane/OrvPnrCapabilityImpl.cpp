/*
 * Decides whether a scene is noise-reduced, with which parameters and noise table, and turns that
 * decision into a pack. The static initialize fills the shared mapping from "pnr.map" and must run
 * before SelectDPI can choose from it. Each analyze selects the parameter set again, settles the
 * noise table and then triages by ISO or by exposure. The outcome stays in results, which
 * exportPack reads together with params and which reset clears.
 */
#include "OrvPnrCapabilityImpl.h"

#include <cmath>
#include <new>

#include "OrvCache.h"
#include "OrvCommonProdCodeTable.h"
#include "OrvCoreMisc.h"
#include "OrvInitializeMapping.h"
#include "OrvPnrDPI.h"
#include "OrvPnrOperand.h"
#include "orvCheckNoiseTable.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvExportNoiseReduction.h"
#include "orvExposureTriage.h"
#include "orvFlatNoiseTable.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPnrMapping.h"
#include "orvPropagateError.h"
#include "orvReadContextWord.h"

namespace orv_pnr_capability_impl {

const char *const kOrvPnrCapabilityImplFile = "src\\libPnr.orvane\\OrvPnrCapabilityImpl";
const char *const kAnalyze = "OrvPnrCapabilityImpl::analyze";
const char *const kExport = "OrvPnrCapabilityImpl::export";
const char *const kNoSourceType = "Can't find 'sourceType' in scene context.";

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvPnrCapabilityImplFile, line);
}

// Digital sources (camera, scanned print, archive, JPEG) are triaged by
// their ISO speed, film by exposure.
bool triagedByIso(std::int32_t sourceType) { return sourceType >= 5 && sourceType <= 8; }

}  // namespace orv_pnr_capability_impl

using orv_pnr_capability_impl::kOrvPnrCapabilityImplFile;

OrvPnrCapabilityImpl::OrvPnrCapabilityImpl(const OrvScenePtr &scene, const OrvPnrParams *given) {
  const char *const function = "OrvPnrCapabilityImpl::OrvPnrCapabilityImpl";
  setStatus(orvGuard({function, kOrvPnrCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Given parameters end the construction here, so the scene may then lack a context. They are a
    // starting point only: the next successful SelectDPI replaces the whole set, and just a mode
    // of 1 or 2 influences that choice.
    if (given != nullptr) {
      params = *given;
      return orvNoError;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = orvContextOfOrderScene(scene, context, function, kOrvPnrCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    // Read only to prove that the entry exists; the value is dropped and analyze reads it again.
    std::int32_t sourceType = 0;
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return orv_pnr_capability_impl::fail(1, function, orv_pnr_capability_impl::kNoSourceType, __LINE__);
    if (orvEngineCache == nullptr) return orv_pnr_capability_impl::fail(8, function, "Orvane cache does not exist.", __LINE__);
    return orvNoError;
  }));
}

OrvPnrCapabilityImpl::~OrvPnrCapabilityImpl() = default;

OrvErrorPtr OrvPnrCapabilityImpl::SelectDPI(const OrvSceneContextPtr &context) {
  const char *const function = "OrvPnrCapabilityImpl::SelectDPI";
  return orvGuard({function, kOrvPnrCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr used = context;
    // The mode tested is that of the set in force before this selection, either given to the
    // constructor or left by the previous selection. With other modes the scene's own context is
    // used as it is.
    if (params.mode == 1 || params.mode == 2) {
      // A copy, so that "pnr.map" may key on the mode without the scene
      // keeping it.
      used = OrvSceneContextPtr(new OrvSceneContext(*context));
      const std::int32_t mode = params.mode;
      if (OrvErrorPtr error = used->insert("mode", 4, &mode, true); error != orvNoError)
        return orvPropagateError(error, function, kOrvPnrCapabilityImplFile, __LINE__);
    }
    OrvPnrDPI dpi;
    OrvPnrMapping &mapping = orvPnrMapping();
    // The key selector and its lock belong to the mapping that all scenes share, so they are
    // passed together.
    if (OrvErrorPtr error = OrvInitializeMapping<OrvPnrDPI>::selectDpi(used, mapping.keySelector, mapping.lock, dpi);
        error != orvNoError)
      return orvPropagateError(error, function, kOrvPnrCapabilityImplFile, __LINE__);
    // Reached only after a successful selection, so a failure leaves the previous set whole.
    params = dpi.params;
    return orvNoError;
  });
}

OrvErrorPtr OrvPnrCapabilityImpl::analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable,
                                          float stopExposure, bool force, std::int32_t levelOffset) {
  using orv_pnr_capability_impl::kAnalyze;
  return orvGuard({kAnalyze, kOrvPnrCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    // The order matters: a null scene must be caught before it is asked for its context, and a
    // call that succeeds may still leave the context empty.
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return orv_pnr_capability_impl::fail(1, kAnalyze, "Can't get scene context.", __LINE__);
    // Must come before the rest, because the flat table's sigmas, the ISO threshold, the exposure
    // windows and the mode are all read from the set chosen here. The detailed error is replaced
    // by this general one.
    if (SelectDPI(context) != orvNoError) return orv_pnr_capability_impl::fail(1, kAnalyze, "Can't setDPIs.", __LINE__);
    OrvNoiseTablePtr table = noiseTable;
    // A table handed in is checked before use. Without one, a flat table is built from the set's
    // band count and default sigmas, so a scene without measured noise can still be filtered.
    if (table) {
      if (OrvErrorPtr error = orvCheckNoiseTable(*table, kAnalyze, kOrvPnrCapabilityImplFile); error != orvNoError)
        return error;
    } else if (OrvErrorPtr error = orvFlatNoiseTable(params.nSigmaBands, params.aDefaultSigma, kAnalyze,
                                                     kOrvPnrCapabilityImplFile, table);
               error != orvNoError) {
      return error;
    }
    // Kept whatever the triage decides, so the table alone does not mean that the scene is
    // noise-reduced.
    results.noiseTable = table;
    std::int32_t sourceType = 0;
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return orv_pnr_capability_impl::fail(1, kAnalyze, orv_pnr_capability_impl::kNoSourceType, __LINE__);
    // Read for film as well, although only the digital branch uses it, so a failure here ends the
    // analysis for either kind of source.
    float iso = 100;
    if (OrvErrorPtr error = OrvCoreMisc::getDoraIso(context, iso); error != orvNoError)
      return orvPropagateError(error, kAnalyze, kOrvPnrCapabilityImplFile, __LINE__);
    if (orv_pnr_capability_impl::triagedByIso(sourceType)) {
      // The score grows with the logarithm of the ISO speed, and a positive level offset lowers
      // it. ISO 800 with offset 0 gives 2.9031 * 1.2677 - 1.9932, about 1.687; an offset of 100
      // takes off 0.05 and leaves about 1.637.
      const double score = std::log10(static_cast<double>(iso)) * 1.2677 - 1.9932 - 0.0005 * levelOffset;
      // Both conditions must hold: ISO 320 is refused whatever its score, and ISO 400 with offset
      // 0 scores about 1.305 and passes only if the threshold is lower. The branch returns here,
      // so the stop exposure, force and the mode have no say for these sources.
      results.performPnr = iso >= 400 && score > params.doraTriageThreshold;
      return orvNoError;
    }
    // The initializer goes by position: minimum then maximum, the high window before the low one.
    const OrvExposureWindows windows{params.minHighStopExposure, params.maxHighStopExposure,
                                     params.minLowStopExposure, params.maxLowStopExposure};
    // There is no else branch: a true left by an earlier analysis stays until reset clears it.
    if (orvExposureTriage(context, windows, stopExposure, force)) results.performPnr = true;
    // Modes 1 and 2 switch the reduction on for film whatever the exposure says. This is the mode
    // of the newly selected set, not the one that SelectDPI started from.
    if (params.mode == 1 || params.mode == 2) results.performPnr = true;
    return orvNoError;
  });
}

OrvErrorPtr OrvPnrCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  using orv_pnr_capability_impl::kExport;
  return orvGuard({kExport, kOrvPnrCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    const OrvPnrParams &p = params;
    return orvExportNoiseReduction(
        {"pnr", kExport, kOrvPnrCapabilityImplFile, "No noise table. Perhaps PNR has been reset since Analysis. ",
         "Failed in 'new OrvPnrOperand'."},
        results.performPnr, results.noiseTable, pack, [&](const OrvNoiseTable &table) {
          // The operand copies the table's values, so the pack does not depend on
          // results.noiseTable afterwards. The counts are narrowed to 16 bits and must not exceed
          // 32767 to arrive unchanged.
          return new (std::nothrow) OrvPnrOperand(
              static_cast<std::int16_t>(table.getCodeCount()), static_cast<std::int16_t>(table.getBands()),
              table.getValues(), p.numPyrLevels, p.numSkipLevels, p.scaleFactor, p.pyrNoiseFactor, p.windowSize,
              true, p.mode, p.nodes3DLut, p.lumFactor, p.chrFactor, p.scrScaleFac, p.profilePath,
              static_cast<std::int16_t>(fugcRows), static_cast<std::int16_t>(fugcCols), fugcData);
        });
  });
}

// The parameter set is left alone, so its mode still counts in the next selection. With performPnr
// false, a later export gives an empty pack instead of the missing-table error.
OrvErrorPtr OrvPnrCapabilityImpl::reset() {
  results.userOverride = false;
  results.performPnr = false;
  results.noiseTable = OrvNoiseTablePtr();
  return orvNoError;
}

OrvErrorPtr OrvPnrCapabilityImpl::getPerformPnr(float &value) const {
  value = results.performPnr ? 1.0f : 0.0f;
  return orvNoError;
}

OrvErrorPtr OrvPnrCapabilityImpl::initialize(const std::string &installDirectory) {
  const char *const function = "initialize";
  return orvGuardPlain({function, kOrvPnrCapabilityImplFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    if (installDirectory.empty()) return orv_pnr_capability_impl::fail(8, function, "Can't find install directory!", __LINE__);
    // The closing backslash is part of the folder: "C:\orvane" becomes "C:\orvane", the parameter
    // root and "\pnr\".
    const std::string folder = installDirectory + "\\" + orvParameterRoot + "\\pnr\\";
    OrvErrorPtr error =
        OrvInitializeMapping<OrvPnrDPI>::initialize(folder, "pnr.map", "pnr", orvPnrMapping().keySelector);
    // The product code table is loaded only once the mapping is in place, so the first failure is
    // the one reported.
    if (error == orvNoError) error = OrvCommonProdCodeTable::initialize();
    return orvPropagateError(error, function, kOrvPnrCapabilityImplFile, __LINE__);
  });
}

std::ostream &OrvPnrCapabilityImpl::print(std::ostream &stream) { return stream << params << results; }
