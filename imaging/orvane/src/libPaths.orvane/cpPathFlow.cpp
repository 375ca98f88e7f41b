/*
 * Carries a slide scene from its analysis image to a stored parameter pack and a debug text. The
 * analysis starts with a size gate and a private working copy; the colour step then updates the
 * shifts that the rendering adjustment reads, along with whether colour ran. The export looks up
 * what it needs before it creates a pack, fills the pack in a fixed order and hands it to the
 * scene last. Errors leave with the caller's site attached, so the helpers hold no position of
 * their own.
 */
#include "cpPathFlow.h"

#include <charconv>
#include <exception>
#include <new>

#include "DroskError.h"
#include "OrvDSbaCapability.h"
#include "Orv3BandLutCapability.h"
#include "OrvAreaCapability.h"
#include "OrvBlemishCapability.h"
#include "OrvCalcExposureCapability.h"
#include "OrvDateCapability.h"
#include "OrvDustCapability.h"
#include "OrvDyefadeCapability.h"
#include "OrvRedEyeCapability.h"
#include "OrvScratchCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "orvInitializeCapabilityClasses.h"
#include "OrvSceneCapability.h"
#include "areaMethods.h"
#include "defectMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"
#include "ixFlashState.h"
#include "pathUtils.h"

namespace cp_path_flow {

// Success has to pass through unchanged, since several functions return their final status through
// this call.
OrvErrorPtr withContext(const OrvErrorPtr &status, const PathSite &site) {
  return orvPropagateError(status, site.function, site.file, site.line);
}

// Builds a code 1 error for failures that come without an OrvError to propagate.
OrvErrorPtr plain(const char *text, const PathSite &site) {
  return OrvError::create(1, site.function, text, site.file, site.line);
}

}  // namespace cp_path_flow

// Sets the description before any samples exist: three interleaved bands of 12-bit values in
// 16-bit words. The metric starts as unknown.
CpWorkingCopy::CpWorkingCopy() {
  data.metric = ORV_METRIC_UNKNOWN;
  data.layout = ORV_PIXEL_INTERLEAVED;
  data.packing = ORV_SINGLE_16;
  data.nBands = 3;
  data.bitsPerPixel = 12;
}

// Frees the samples at scope end, so the early returns of an analysis need no clean-up. Copying is
// deleted in the class, as two owners would release the same memory.
CpWorkingCopy::~CpWorkingCopy() { data.releaseMemory(); }

OrvErrorPtr cpMakeWorkingCopy(OrvProcessingPath &path, const OrvScenePtr &scene, CpWorkingCopy &copy,
                              const PathSite &site) {
  using cp_path_flow::withContext;
  // Describes the wanted form of the scene image; the metric is left alone.
  OrvImageData sceneImage;
  sceneImage.packing = ORV_SINGLE_16;
  sceneImage.nBands = 3;
  sceneImage.bitsPerPixel = 12;
  if (OrvErrorPtr status = scene->getImage(sceneImage); status != orvNoError) return withContext(status, site);
  // The copy keeps the scene image's own metric and shape, so that the
  // path's image check judges what the scene holds.
  if (OrvErrorPtr status = sceneImage.copyToPixelInterleaved(copy.data); status != orvNoError)
    return withContext(status, site);
  // The check comes before the clipping, so the table is applied only to an image whose format the
  // path has accepted.
  if (OrvErrorPtr status = path.verifyImage(copy.data); status != orvNoError) return withContext(status, site);
  if (pathCommonClipLut().clip(copy.data) != 0) return cp_path_flow::plain("Error clipping analysis image", site);
  return orvNoError;
}

// The caller has to look at two answers. An error ends the analysis; orvNoError with `large` false
// means that the copy was not filled and must not be analysed.
OrvErrorPtr cpBeginAnalysis(OrvProcessingPath &path, const OrvScenePtr &scene, CpWorkingCopy &copy, bool &large,
                            const PathSite &site) {
  // One return covers both cases: for a small image the status is orvNoError and goes back as
  // success.
  if (OrvErrorPtr status = pathAnalysisImageLarge(scene, large, site); status != orvNoError || !large) return status;
  return cpMakeWorkingCopy(path, scene, copy, site);
}

// The shifts are input and output at once. If {10, 0, -5} comes in and the analysis yields {12, 1,
// -4}, the caller continues with the latter; with the analysis switched off or failed they stay as
// they were.
OrvErrorPtr cpColorStep(const OrvScenePtr &scene, std::int16_t shifts[3], bool &colorRan, const PathSite &site) {
  colorRan = false;
  OrvColorAdjustCapabilityPtr color;
  if (OrvErrorPtr status = pathFindCapability(*scene, "color", "Color Adjust", site, color); status != orvNoError)
    return status;
  if (!color->isAnalysisEnabled) return orvNoError;
  // Set before the analysis runs, so it is also true when the analysis fails; the returned error
  // has to be checked first.
  colorRan = true;
  // Only the analysis's own failure counts here.
  color->setInputValues(shifts[0], shifts[1], shifts[2]);
  if (OrvErrorPtr status = color->analyze(scene); status != orvNoError)
    return cp_path_flow::withContext(status, site);
  color->getColorShifts(shifts[0], shifts[1], shifts[2]);
  return orvNoError;
}

// A failed lookup is returned as an error, but the outcome of getButtonValues is not examined.
// Callers should therefore initialise neutralButton, as cpSraStep does with 0.
OrvErrorPtr cpNeutralButton(const OrvScenePtr &scene, float &neutralButton, const PathSite &site) {
  OrvColorAdjustCapabilityPtr color;
  if (OrvErrorPtr status = pathFindCapability(*scene, "color", "Color Adjust", site, color); status != orvNoError)
    return status;
  float colourButton = 0.0f;
  color->getButtonValues(colourButton, neutralButton);
  return orvNoError;
}

// Runs when its own switch is on and there is something to adjust: either the colour step ran for
// this scene or a gamma was set. It must follow cpColorStep, which supplies both the shifts and
// colorRan.
OrvErrorPtr cpSraStep(const OrvScenePtr &scene, const std::int16_t shifts[3], bool colorRan, const PathSite &site) {
  DroskSmartPtr<OrvSraCapability> sra;
  if (OrvErrorPtr status = pathFindCapability(*scene, "sra", "SRA", site, sra); status != orvNoError) return status;
  // New colour shifts make an earlier result stale. This stands before the switch test, so a
  // disabled adjustment loses its completed mark too.
  if (colorRan) sra->isAnalysisComplete = false;
  if (!sra->isAnalysisEnabled) return orvNoError;
  if (!colorRan && !sra->wasGammaSet()) return orvNoError;
  float neutralButton = 0.0f;
  if (OrvErrorPtr status = cpNeutralButton(scene, neutralButton, site); status != orvNoError) return status;
  double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0, grayPoint = 0.0;
  // Turns the three channel shifts into neutral, green-magenta and illuminant terms plus the grey
  // point they are measured against.
  sra->convertRgbToNeuGmIll(neutral, greenMagenta, illuminant, grayPoint, shifts);
  // The neutral term goes in as its distance from the grey point, and the other two change sign.
  // For example, neutral 1480, grey point 1500, green-magenta 20 and illuminant -10 are passed as
  // 20, -20 and 10.
  return cp_path_flow::withContext(
      sra->analyze(scene, shifts, grayPoint - neutral, -greenMagenta, -illuminant, neutralButton), site);
}

// Adding nothing is a success in two cases: the export is switched off, or the capability is not a
// scene capability and has no exportPack to call.
OrvErrorPtr cpExportCapability(const OrvCapabilityPtr &capability, OrvParameterPack &pack,
                               const CpExportTexts &texts, const PathSite &site) {
  const auto step = [&]() -> OrvErrorPtr {
    if (!capability->isExportEnabled) return orvNoError;
    auto *sceneCapability = dynamic_cast<OrvSceneCapability *>(capability.get());
    if (sceneCapability == nullptr) return orvNoError;
    OrvCapabilityParameterPackPtr exported;
    if (OrvErrorPtr status = sceneCapability->exportPack(exported); status != orvNoError) return status;
    return pack.addCapParamPack(exported);
  };
  // Only exceptions are treated differently by the texts. An error status returned by the step
  // goes back as it is on both routes.
  if (texts.exportException == nullptr) return orvGuard({site.function, site.file, site.line}, step);
  try {
    return step();
  } catch (...) {
    return cp_path_flow::plain(texts.exportException, site);
  }
}

// Assigns the caller's pointer only after the new pack has reported no error, so a failure leaves
// the old value in place.
OrvErrorPtr cpCreatePack(OrvParameterPackPtr &pack, const CpExportTexts &texts, const PathSite &site) {
  try {
    // The nothrow form gives null when memory runs out, which becomes error 202 below. Exceptions
    // from the constructor still reach the catch.
    OrvParameterPackPtr made(new (std::nothrow) OrvParameterPack());
    if (!made) return OrvError::create(202, site.function, "Failed in 'new OrvParameterPack'.", site.file, site.line);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return cp_path_flow::withContext(status, site);
    pack = std::move(made);
    return orvNoError;
  } catch (...) {
    // With no text given, the exception leaves this function, so such a caller needs a guard of
    // its own.
    if (texts.packException == nullptr) throw;
    return cp_path_flow::plain(texts.packException, site);
  }
}

// The scene receives the pack only after the area and defect exports have succeeded, so a failure
// in either returns before setParameterPack.
OrvErrorPtr cpExportTail(const OrvScenePtr &scene, OrvParameterPackPtr &pack, const CpContext &context,
                         const PathSite &site) {
  using cp_path_flow::withContext;
  OrvErrorPtr status;
  // The fired state is read from the IX block even without IX information; hasIxInfo travels
  // beside it so that the two can be told apart.
  exportArea(status, scene, &pack, context.flashFire, context.hasIxInfo, ixFlashFired(context.ixInfo));
  if (status != orvNoError) return withContext(status, site);
  exportDefects(status, scene, &pack, false, false, false, false, false);
  if (status != orvNoError) return withContext(status, site);
  return withContext(scene->setParameterPack(pack), site);
}

// Builds a four-digit hexadecimal text from the flags that hold, then stores letter and text in
// the scene context and in the tool's results. For example, flags with bit numbers 0 and 5 give 1
// + 32 = 33, written as "0021".
OrvErrorPtr cpWriteDebugTextOf(const OrvScenePtr &scene, OrvDttCapability &dtt, const std::string &pathName,
                               char letter, bool unsupported, const OrvDttParams &params,
                               const std::vector<CpDebugFlag> &flags, const PathSite &site,
                               const char *mismatch) {
  using cp_path_flow::withContext;
  std::uint32_t bits = 0;
  // An unsupported source ignores the given letter and flags: the result is 'Z' with "0000".
  if (unsupported) {
    letter = 'Z';
  } else {
    for (const CpDebugFlag &flag : flags) {
      if (!flag.holds) continue;
      const OrvDttParam *entry = nullptr;
      // The first entry that matches both path and calculation wins; later duplicates are not
      // looked at.
      for (const OrvDttParam &candidate : params.entries)
        if (candidate.pathName == pathName && candidate.calculation == flag.name) {
          entry = &candidate;
          break;
        }
      if (entry == nullptr) return cp_path_flow::plain(mismatch, site);
      // Modulo 32 for any number the table holds, negative ones included.
      bits |= 1u << (static_cast<std::uint32_t>(entry->bitNumber) & 31u);
    }
  }
  char digits[8] = {};
  // Only the low 16 bits are written, so bit numbers 16 to 31 leave no trace in the text. The mask
  // also limits the result to four digits, which the padding below relies on: a longer text would
  // make its count wrap around.
  const auto written = std::to_chars(digits, digits + sizeof digits, bits & 0xFFFFu, 16);
  std::string text(digits, written.ptr);
  text.insert(0, 4 - text.size(), '0');

  OrvSceneContextPtr context;
  if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) return withContext(status, site);
  if (!context) return cp_path_flow::plain("Can't get scene context.", site);
  // Replacing, not inserting: a second run for the scene (a re-analysis)
  // leaves the same two items instead of failing on the first run's.
  if (OrvErrorPtr status = context->insert("debugTextTool1", 1, &letter, true); status != orvNoError)
    return withContext(status, site);
  // The length 5 covers the four digits and the terminating zero.
  if (OrvErrorPtr status = context->insert("debugTextTool4", 5, text.c_str(), true); status != orvNoError)
    return withContext(status, site);
  OrvDttResults results;
  results.dttText = text;
  results.dttResult = letter;
  return withContext(dtt.setResults(results), site);
}

// The band limits themselves count as inside. A gamma of 0.85 raises both the significant and the
// low flag, 1.2 raises only the first, and 0.9 raises neither; the neutral shift works the same
// way around 1400 and 1600. The names must match the calculation names in the debug table, or a
// holding flag is refused.
void cpSraFlags(OrvSraCapability &sra, std::vector<CpDebugFlag> &flags) {
  const double gamma = sra.getGamma();
  double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0;
  sra.getShifts(neutral, greenMagenta, illuminant);
  flags.push_back({"SRA_ON", sra.isAnalysisEnabled});
  flags.push_back({"SRA_GAMMA_SIG", gamma < 0.9 || gamma > 1.1});
  flags.push_back({"SRA_GAMMA_SIG_LOW", gamma < 0.9});
  flags.push_back({"SRA_NEU_SIG", neutral < 1400.0 || neutral > 1600.0});
  flags.push_back({"SRA_NEU_SIG_LOW", neutral < 1400.0});
}

OrvErrorPtr cpInitializeClasses(OrvRegisterName &registry, bool dyefade, const OrvGuardSite &site) {
  OrvErrorPtr status = orvInitializeCapabilityClasses(
      registry,
      {{"OrvDttCapability", &OrvDttCapability::initialize},
       {"OrvColorAdjustCapability", &OrvColorAdjustCapability::initialize},
       {"OrvSraCapability", &OrvSraCapability::initialize},
       {"OrvCalcExposureCapability", &OrvCalcExposureCapability::initialize},
       {"OrvSharpenAdjustCapability", &OrvSharpenAdjustCapability::initialize},
       {"OrvAreaCapability", &OrvAreaCapability::initialize},
       {"Orv3BandLutCapability", &Orv3BandLutCapability::initialize},
       {"OrvBlemishCapability", &OrvBlemishCapability::initialize},
       {"OrvDateCapability", &OrvDateCapability::initialize},
       {"OrvDustCapability", &OrvDustCapability::initialize},
       {"OrvRedEyeCapability", &OrvRedEyeCapability::initialize},
       {"OrvScratchCapability", &OrvScratchCapability::initialize}},
      site);
  // The dye-fade class is set up only after the shared classes succeeded, so an error from them is
  // returned first.
  if (status != orvNoError || !dyefade) return status;
  return orvInitializeCapabilityClasses(registry, {{"OrvDyefadeCapability", &OrvDyefadeCapability::initialize}},
                                        site);
}

// Lookups come first, so a missing capability ends the export before a pack is created. The order
// of the appends is own, rendering adjustment, colour, area, defects.
OrvErrorPtr cpExportScene(const OrvScenePtr &scene, const char *ownKey, const char *ownKind, const char *balanceKey,
                          const CpExportTexts &texts, const PathSite &site) {
  bool large = false;
  if (OrvErrorPtr status = pathAnalysisImageLarge(scene, large, site); status != orvNoError) return status;
  // A small image still gets an empty pack stored, and none of the capabilities is looked up.
  if (!large) return pathStoreEmptyPack(scene, site);
  CpContext context;
  OrvErrorPtr status;
  getCpContext(status, scene, &context);
  if (status != orvNoError) return cp_path_flow::withContext(status, site);

  DroskSmartPtr<OrvSceneCapability> own;
  if (status = pathFindCapability(*scene, ownKey, ownKind, site, own); status != orvNoError) return status;
  OrvColorAdjustCapabilityPtr color;
  if (status = pathFindCapability(*scene, "color", "Color Adjust", site, color); status != orvNoError) return status;
  DroskSmartPtr<OrvSraCapability> sra;
  if (status = pathFindCapability(*scene, "sra", "SRA", site, sra); status != orvNoError) return status;
  // Mirrors the condition of cpSraStep with the colour switch in place of colorRan. The
  // adjustment's own export switch is still tested in cpExportCapability, so both must agree.
  bool exportSra = color->isAnalysisEnabled || sra->wasGammaSet();
  if (balanceKey != nullptr) {
    DroskSmartPtr<OrvDSbaCapability> balance;
    // With a key given, the balance capability has to exist even if exportSra is already true.
    if (status = pathFindCapability(*scene, balanceKey, "DSba", site, balance); status != orvNoError) return status;
    exportSra = exportSra || balance->isAnalysisEnabled;
  }

  OrvParameterPackPtr pack;
  if (status = cpCreatePack(pack, texts, site); status != orvNoError) return status;
  if (status = cpExportCapability(own, *pack, texts, site); status != orvNoError) return status;
  if (exportSra)
    if (status = cpExportCapability(sra, *pack, texts, site); status != orvNoError) return status;
  if (status = cpExportCapability(color, *pack, texts, site); status != orvNoError) return status;
  return cpExportTail(scene, pack, context, site);
}

// Receives the working copy, not the scene's own image, so it belongs after cpBeginAnalysis has
// filled that copy.
OrvErrorPtr cpThreeBandLutStep(const OrvScenePtr &scene, OrvImageData &copy, const PathSite &site) {
  DroskSmartPtr<Orv3BandLutCapability> lut;
  if (OrvErrorPtr status = pathFindCapability(*scene, kCpThreeBandLutKey, "3BandLut", site, lut);
      status != orvNoError)
    return status;
  if (!lut->isAnalysisEnabled) return orvNoError;
  return cp_path_flow::withContext(lut->analyze(copy), site);
}
