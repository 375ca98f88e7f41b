/*
 * Chooses a parameter file for a scene, decides from the exposure whether the scene is reduced,
 * and hands the chosen noise table and parameters to the exported operand. The constructor turns
 * the scene context into a primary and a fallback cache key and keeps the parameters of the first
 * that is found. analyze stores the table and may raise performNra, and exportPack builds its pack
 * from those two results. reset clears the results but leaves the parameters, so the same object
 * can be analysed again without another cache lookup.
 */
#include "OrvNraCapabilityImpl.h"

#include <cstdlib>
#include <new>

#include "OrvCache.h"
#include "OrvCoreMisc.h"
#include "OrvNraDPI.h"
#include "OrvNraOperand.h"
#include "orvCheckNoiseTable.h"
#include "orvContextOfOrderScene.h"
#include "orvEngineState.h"
#include "orvExportNoiseReduction.h"
#include "orvExposureTriage.h"
#include "orvFlatNoiseTable.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvReadContextWord.h"

namespace orv_nra_capability_impl {

const char *const kOrvNraCapabilityImplFile = "src\\libNra.orvane\\OrvNraCapabilityImpl";
const char *const kAnalyze = "OrvNraCapabilityImpl::analyze";
const char *const kNoSourceType = "Can't find 'sourceType' in scene context.";

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvNraCapabilityImplFile, line);
}

// The film speed as four digits at least ("0200"), a sign first.
std::string speedWord(const OrvSceneContextPtr &context) {
  // An unreadable speed and a speed of 0 both give "default", which makes the primary key equal to
  // the film's fallback key.
  std::int32_t iso = 0;
  if (OrvCoreMisc::getFilmIsoString(context, iso) != orvNoError) return "default";
  const std::int16_t speed = static_cast<std::int16_t>(iso);
  if (speed == 0) return "default";
  // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
  std::string digits = std::to_string(std::abs(static_cast<int>(speed)));
  // The sign takes one of the four places: 200 gives "0200", -50 gives "-050", and 12800 stays
  // "12800". The size test below also keeps the unsigned subtraction from wrapping for longer
  // numbers.
  const std::size_t width = speed < 0 ? 3 : 4;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return speed < 0 ? "-" + digits : digits;
}

std::string compressionWord(const OrvSceneContextPtr &context) {
  // The upper bounds are inclusive: 3 is "low", 5 is "medlow", 12 is "medhigh" and 12.5 is "high".
  // Writing the test as !(ratio > 0) sends NaN to "default" along with zero and negative ratios;
  // NaN would otherwise fail every comparison and end as "high".
  float ratio = -1.0f;
  if (OrvCoreMisc::getCompressionRatio(context, ratio) != orvNoError || ratio == -1.0f || !(ratio > 0))
    return "default";
  if (ratio <= 3) return "low";
  if (ratio <= 5) return "medlow";
  if (ratio <= 12) return "medhigh";
  return "high";
}

std::string resolutionWord(const OrvSceneContextPtr &context) {
  // Chosen by pixels per line, not by the pixel count of the image: 1536 gives "1mp", 2048 gives
  // "3mp" and 2501 gives "gt3mp". Zero counts as a known width and gives "lt1mp".
  std::int32_t pixels = -1;
  if (OrvCoreMisc::getImageResolutionPixPerLine(context, pixels) != orvNoError || pixels < 0) return "default";
  if (pixels <= 999) return "lt1mp";
  if (pixels <= 1649) return "1mp";
  if (pixels <= 2500) return "3mp";
  return "gt3mp";
}

// The noise table's dark-end fall-off, per band.
const OrvNoiseTable::Falloff kFalloff[3] = {{700, 0.038655199f}, {1000, 0.036965f}, {1300, 0.041916419f}};

}  // namespace orv_nra_capability_impl

using orv_nra_capability_impl::kOrvNraCapabilityImplFile;

void OrvNraCapabilityImpl::keysFor(const OrvSceneContextPtr &context, std::int32_t sourceType, std::string &primary,
                                   std::string &fallback) {
  const std::string speed = "nra-srcType-speed-";
  // Source 1 at speed 400 gives "nra-srcType-speed-negative35-0400.dpi", with
  // "nra-srcType-speed-negative35-default.dpi" behind it. Source 5 at ratio 4 and 2048 pixels per
  // line gives "nra-srcType-comp-res-dc-medlow-3mp.dpi". Only primary is cleared here, so each
  // case, a new one included, has to assign fallback.
  primary.clear();
  switch (sourceType) {
    case 1:
      primary = speed + "negative35-" + orv_nra_capability_impl::speedWord(context) + ".dpi";
      fallback = speed + "negative35-default.dpi";
      return;
    case 2:
      primary = speed + "negativeAPS-" + orv_nra_capability_impl::speedWord(context) + ".dpi";
      fallback = speed + "negativeAPS-default.dpi";
      return;
    case 5:
      primary = "nra-srcType-comp-res-dc-" + orv_nra_capability_impl::compressionWord(context) + "-" +
                orv_nra_capability_impl::resolutionWord(context) + ".dpi";
      fallback = speed + "default-default.dpi";
      return;
    case 7:
      primary = fallback = speed + "archive-default.dpi";
      return;
    // Sources 9 and 11 leave primary empty, which the constructor skips, so film speed plays no
    // part in their choice.
    case 9:
      fallback = speed + "negative120-default.dpi";
      return;
    case 11:
      fallback = speed + "negative110-default.dpi";
      return;
    default:
      primary = fallback = speed + "default-default.dpi";
  }
}

OrvNraCapabilityImpl::OrvNraCapabilityImpl(const OrvScenePtr &scene, const OrvNraParams *given) {
  const char *const function = "OrvNraCapabilityImpl::OrvNraCapabilityImpl";
  setStatus(orvGuard({function, kOrvNraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Given parameters bypass the scene and the cache altogether, and dpiKey stays empty because
    // no file was used.
    if (given != nullptr) {
      params = *given;
      return orvNoError;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = orvContextOfOrderScene(scene, context, function, kOrvNraCapabilityImplFile, __LINE__);
        error != orvNoError)
      return error;
    std::int32_t sourceType = 0;
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return orv_nra_capability_impl::fail(1, function, orv_nra_capability_impl::kNoSourceType, __LINE__);
    if (orvEngineCache == nullptr) return orv_nra_capability_impl::fail(8, function, "Orvane cache does not exist.", __LINE__);
    std::string primary, fallback;
    keysFor(context, sourceType, primary, fallback);
    OrvNraDPI dpi;
    // The order matters: the specific file wins over the default. Any lookup error counts as not
    // found and moves on to the next key, so the construction fails only when neither key gives a
    // file.
    for (const std::string &key : {primary, fallback}) {
      if (key.empty() || orvEngineCache->getByKey(key, dpi) != orvNoError) continue;
      dpiKey = key;
      params = dpi.params;
      results.userOverride = false;
      results.performNra = false;
      return orvNoError;
    }
    dpiKey.clear();
    return orv_nra_capability_impl::fail(8, function, "NraDPI not found.", __LINE__);
  }));
}

OrvNraCapabilityImpl::~OrvNraCapabilityImpl() = default;

OrvErrorPtr OrvNraCapabilityImpl::analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable,
                                          float stopExposure, bool force) {
  using orv_nra_capability_impl::kAnalyze;
  return orvGuard({kAnalyze, kOrvNraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Three ways lead to the table: a flat one when none was given, the caller's own after its
    // check, or a copy with the fall-off. The fall-off is not applied here to a flat table, even
    // with bUseFalloff set.
    OrvNoiseTablePtr table = noiseTable;
    if (!table) {
      if (OrvErrorPtr error = orvFlatNoiseTable(params.nSigmaBands, params.aDefaultSigma, kAnalyze,
                                                kOrvNraCapabilityImplFile, table);
          error != orvNoError)
        return error;
    } else if (OrvErrorPtr error = orvCheckNoiseTable(*table, kAnalyze, kOrvNraCapabilityImplFile);
               error != orvNoError) {
      return error;
    } else if (params.bUseFalloff) {
      // The given table is shared with other scenes: the fall-off goes on a
      // copy.
      table = noiseTable->dup();
      if (!table) return orv_nra_capability_impl::fail(202, kAnalyze, "Can't copy noise table.", __LINE__);
      table->applyNoiseFalloff(orv_nra_capability_impl::kFalloff);
    }
    // Stored before the context is read, so scenes that skip the triage below have their table
    // too, and a later failure in this call leaves the new table in place.
    results.noiseTable = table;
    OrvSceneContextPtr context;
    if (!scene || scene->getSceneContext(context) != orvNoError || !context)
      return orv_nra_capability_impl::fail(1, kAnalyze, "Can't get scene context.", __LINE__);
    std::int32_t sourceType = 0;
    if (!orvReadContextWord(context, "sourceType", sourceType))
      return orv_nra_capability_impl::fail(1, kAnalyze, orv_nra_capability_impl::kNoSourceType, __LINE__);
    // An override keeps performNra as it stands, and source 5, the digital camera, never reaches
    // the exposure test.
    if (results.userOverride || sourceType == 5) return orvNoError;
    const OrvExposureWindows windows{params.minHighStopExposure, params.maxHighStopExposure,
                                     params.minLowStopExposure, params.maxLowStopExposure};
    // A triage that says no does not lower the flag: once one analysis has raised it, a second
    // with another stopExposure still reports 1.0 until reset is called.
    if (orvExposureTriage(context, windows, stopExposure, force)) results.performNra = true;
    return orvNoError;
  });
}

OrvErrorPtr OrvNraCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "OrvNraCapabilityImpl::export";
  return orvGuard({function, kOrvNraCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    return orvExportNoiseReduction(
        {"nra", function, kOrvNraCapabilityImplFile, "No noise table. Perhaps NRA has been reset since Analysis. ",
         "Failed in 'new OrvNraOperand'."},
        results.performNra, results.noiseTable, pack, [&](const OrvNoiseTable &table) {
          // The operand takes code count and bands as 16-bit numbers, which a table of 4096 codes
          // and 3 bands fits. A failed allocation comes back as null, for which the message above
          // is passed along.
          return new (std::nothrow)
              OrvNraOperand(static_cast<std::int16_t>(table.getCodeCount()),
                            static_cast<std::int16_t>(table.getBands()), table.getValues(), params.scaleFactor,
                            params.windowSize, true);
        });
  });
}

OrvErrorPtr OrvNraCapabilityImpl::reset() {
  // The override has to go as well, or the next analyze would return before its triage.
  results.userOverride = false;
  results.performNra = false;
  results.noiseTable = OrvNoiseTablePtr();
  return orvNoError;
}

OrvErrorPtr OrvNraCapabilityImpl::getPerformNra(float &value) const {
  value = results.performNra ? 1.0f : 0.0f;
  return orvNoError;
}

std::ostream &OrvNraCapabilityImpl::print(std::ostream &stream) { return stream << params << results; }
