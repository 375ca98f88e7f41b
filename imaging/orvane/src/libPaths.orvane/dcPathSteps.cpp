/*
 * Wraps the digital-camera method group for the paths that share it, with one gate in front of
 * both analysis and export. The gate's answer comes back through a flag apart from the status, so
 * "too small" and "failed" stay distinct: a small image ends the analysis quietly and gives the
 * export an empty pack. Past the gate, each step runs only if the one before reported no error.
 */
#include "dcPathSteps.h"

#include <algorithm>

#include "dcMethods.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathUtils.h"

OrvErrorPtr dcDebugImageLarge(const DroskSmartPtr<OrvScene> &scene, bool &large, const PathSite &site) {
  // Set before the first return, so that the caller reads false after each failure.
  large = false;
  if (!scene) return OrvError::create(1, site.function, "Parameter scene is null.", site.file, site.line);
  OrvImageData image{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
  if (OrvErrorPtr status = scene->getImage(image); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  large = image.width > 0 && image.height > 0 && image.image != nullptr;
  return orvNoError;
}

OrvErrorPtr dcStorePack(const DroskSmartPtr<OrvScene> &scene, const DroskSmartPtr<OrvParameterPack> &pack,
                        const PathSite &site) {
  return orvPropagateError(scene->setParameterPack(pack), site.function, site.file, site.line);
}

OrvErrorPtr dcGatedAnalysis(const DroskSmartPtr<OrvScene> &scene, const DcSwitches &switches,
                            const std::string &name, const std::string &version, bool debugTextBalance, char letter,
                            const PathSite &site) {
  bool large = false;
  // One return serves two cases: a failed gate hands back its error, a small image hands back the
  // orvNoError that status then holds.
  if (OrvErrorPtr status = pathAnalysisImageLarge(scene, large, site); status != orvNoError || !large) return status;
  OrvErrorPtr status;
  const bool *kinds = switches.defects;
  DigitalCameraPath::dcAnalyze(status, scene, switches.balance, name, version, switches.area, kinds[0], kinds[1],
                               kinds[2], kinds[3], kinds[4]);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  DigitalCameraPath::dcCreateDebugTextToolStrings(status, scene, debugTextBalance, name, letter);
  return orvPropagateError(status, site.function, site.file, site.line);
}

OrvErrorPtr dcGatedExport(const DroskSmartPtr<OrvScene> &scene, const DcSwitches &switches, const PathSite &site) {
  bool large = false;
  if (OrvErrorPtr status = pathAnalysisImageLarge(scene, large, site); status != orvNoError) return status;
  if (!large) return pathStoreEmptyPack(scene, site);
  OrvErrorPtr status;
  DroskSmartPtr<OrvParameterPack> pack;
  const bool *kinds = switches.defects;
  DigitalCameraPath::dcExport(status, scene, &pack, switches.balance, switches.area, kinds[0], kinds[1], kinds[2],
                              kinds[3], kinds[4], switches.noise);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  return dcStorePack(scene, pack, site);
}

void dcBlackPointCodeValues(std::int32_t black, double noiseSigmaMult, std::int32_t (&codeValues)[2]) {
  constexpr double kNoisyBlackSigmas = -75.0;
  constexpr std::int64_t kLastEntry = 4095;
  // In 64 bits and clamped in double first: a wild multiplier neither
  // overflows nor reads past the tables.
  const double offset = std::clamp(kNoisyBlackSigmas * noiseSigmaMult, -2.0 * kLastEntry, 2.0 * kLastEntry);
  // The fraction is dropped, not rounded: black 100 with multiplier 0.5 gives the offset -37.5,
  // cut to -37, so noisy is 137. Black 4090 with multiplier 1 gives 4165, which the clamp below
  // brings to 4095. For a black inside the tables the earlier limit of 8190 changes no result,
  // since such an offset already lands beyond either end.
  const std::int64_t noisy = static_cast<std::int64_t>(black) - static_cast<std::int64_t>(offset);
  codeValues[0] = static_cast<std::int32_t>(std::clamp<std::int64_t>(black, 0, kLastEntry));
  codeValues[1] = static_cast<std::int32_t>(std::clamp<std::int64_t>(noisy, 0, kLastEntry));
}
