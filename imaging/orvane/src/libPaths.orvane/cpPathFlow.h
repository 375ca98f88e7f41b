// The flow the three slide-film paths (CP-Restore, CP-Fastray, CP-Balance)
// run per scene: the analysis-image gate, the working copy, the colour and
// rendering-adjustment steps, the export of one capability into the pack,
// the debug-text letter and bits, and the export's tail. Each step answers
// an error with the caller's context; none lets an exception out unless
// it says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvColorAdjustCapability.h"
#include "OrvDttCapability.h"
#include "OrvImageData.h"
#include "OrvParameterPack.h"
#include "OrvProcessingPath.h"
#include "OrvScene.h"
#include "OrvSraCapability.h"
#include "OrvRegisterName.h"
#include "cpMethods.h"
#include "orvGuard.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

// The working copy of one analysis: its samples are freed on every way
// out of the analysis.
struct CpWorkingCopy {
  CpWorkingCopy();
  ~CpWorkingCopy();
  CpWorkingCopy(const CpWorkingCopy &) = delete;
  CpWorkingCopy &operator=(const CpWorkingCopy &) = delete;
  OrvImageData data;
};

// The scene's analysis image copied pixel-interleaved into `copy`, checked
// by the path and clipped to 0 ... 4095.
OrvErrorPtr cpMakeWorkingCopy(OrvProcessingPath &path, const OrvScenePtr &scene, CpWorkingCopy &copy,
                              const PathSite &site);

// The start of a slide path's analysis: the gate, then, for a large
// enough image, the working copy. `large` false: nothing to analyse.
OrvErrorPtr cpBeginAnalysis(OrvProcessingPath &path, const OrvScenePtr &scene, CpWorkingCopy &copy, bool &large,
                            const PathSite &site);

// The colour step: when "color" analyses, its buttons take the current
// shifts and its shifts replace them.
OrvErrorPtr cpColorStep(const OrvScenePtr &scene, std::int16_t shifts[3], bool &colorRan, const PathSite &site);

// The colour capability's neutral button value (0 when it gives none);
// its failures are not the step's.
OrvErrorPtr cpNeutralButton(const OrvScenePtr &scene, float &neutralButton, const PathSite &site);

// The rendering-adjustment step of CP-Restore and CP-Fastray: the balance
// terms come from the colour shifts.
OrvErrorPtr cpSraStep(const OrvScenePtr &scene, const std::int16_t shifts[3], bool colorRan, const PathSite &site);

// How an exception inside a capability's export is answered: the engine's
// four handlers, or one plain text (code 1) for all of them.
struct CpExportTexts {
  // Null: the four handlers.
  const char *exportException;
  // Null: the exception goes on to the caller's catch wrapper.
  const char *packException;
};

// The capability's pack appended to `pack` when its export is switched on
// and it is a scene capability.
OrvErrorPtr cpExportCapability(const OrvCapabilityPtr &capability, OrvParameterPack &pack,
                               const CpExportTexts &texts, const PathSite &site);

// A new pack; 202 "Failed in 'new OrvParameterPack'." when none can be
// had, the texts' pack text for any other exception.
OrvErrorPtr cpCreatePack(OrvParameterPackPtr &pack, const CpExportTexts &texts, const PathSite &site);

// The area and defect packs appended, then the pack stored in the scene.
OrvErrorPtr cpExportTail(const OrvScenePtr &scene, OrvParameterPackPtr &pack, const CpContext &context,
                         const PathSite &site);

// One debug flag: the calculation name and whether it holds.
struct CpDebugFlag {
  const char *name;
  bool holds;
};

// The refusal of a holding flag that the table has no entry for, as the
// slide and negative paths word it.
inline const char *const kCpDebugTextMismatch = "Dpi does not match calculation.";

// The letter and bits of the path's debug text written into the scene
// context ("debugTextTool1", "debugTextTool4") and into `dtt`. `flags` is
// asked only when the source type is supported; its error ends the step.
// A holding flag without an entry for the path is refused with code 1 and
// `mismatch`, before anything is written.
template <class Flags>
OrvErrorPtr cpWriteDebugText(const OrvScenePtr &scene, OrvDttCapability &dtt, const std::string &pathName,
                             char letter, Flags &&flags, const PathSite &site,
                             const char *mismatch = kCpDebugTextMismatch);

OrvErrorPtr cpWriteDebugTextOf(const OrvScenePtr &scene, OrvDttCapability &dtt, const std::string &pathName,
                               char letter, bool unsupported, const OrvDttParams &params,
                               const std::vector<CpDebugFlag> &flags, const PathSite &site,
                               const char *mismatch = kCpDebugTextMismatch);

template <class Flags>
OrvErrorPtr cpWriteDebugText(const OrvScenePtr &scene, OrvDttCapability &dtt, const std::string &pathName,
                             char letter, Flags &&flags, const PathSite &site, const char *mismatch) {
  OrvDttParams params;
  if (OrvErrorPtr status = dtt.getParams(params); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  std::vector<CpDebugFlag> holding;
  if (!params.unsupportedSourceType)
    if (OrvErrorPtr status = flags(holding); status != orvNoError) return status;
  return cpWriteDebugTextOf(scene, dtt, pathName, letter, params.unsupportedSourceType, params, holding, site,
                            mismatch);
}

// The flags of the rendering adjustment that CP-Fastray and CP-Balance
// write: on, gamma and neutral shift out of their bands.
void cpSraFlags(OrvSraCapability &sra, std::vector<CpDebugFlag> &flags);

// The class set-up of the slide paths' twelve shared capability classes,
// then, with `dyefade`, that of the dye-fade class.
OrvErrorPtr cpInitializeClasses(OrvRegisterName &registry, bool dyefade, const OrvGuardSite &site);

// The export of a slide path for one scene: an empty pack for a too small
// analysis image; otherwise the path's own capability (`ownKey`, missing:
// "<ownKind> capability not found."), the rendering adjustment when colour
// analyses, a gamma was set or the capability under `balanceKey` (may be
// null) analyses, the colour, then the area and defect packs.
OrvErrorPtr cpExportScene(const OrvScenePtr &scene, const char *ownKey, const char *ownKind, const char *balanceKey,
                          const CpExportTexts &texts, const PathSite &site);

// The three-band table of the scene applied to the working copy in place
// when it analyses.
OrvErrorPtr cpThreeBandLutStep(const OrvScenePtr &scene, OrvImageData &copy, const PathSite &site);

// The scene name of the three-band table the slide paths apply.
inline const char *const kCpThreeBandLutKey = "luts6_postROMM_equalRGBshort.lut";

// The declaration of a slide path: the analysis image in the portfolio, the
// shared capabilities, the path's own (`acquireOwn`), then every
// capability's data collection.
template <class AcquireOwn>
OrvErrorPtr cpDeclareScene(const OrvScenePtr &scene, AcquireOwn &&acquireOwn, const PathSite &site) {
  OrvErrorPtr status;
  opuPutAnalysisImageInPortfolio(status, scene, kOpuAnalysisImageSize, kOpuAnalysisImageName);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  declareCpCommon(status, scene);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  if (status = acquireOwn(); status != orvNoError) return status;
  opuCollectData(status, scene);
  return orvPropagateError(status, site.function, site.file, site.line);
}

// The end of a slide path's analysis: the shared capabilities on the
// working copy, then the path's debug text (`debugText`).
template <class DebugText>
OrvErrorPtr cpFinishAnalysis(const OrvScenePtr &scene, CpWorkingCopy &copy, DebugText &&debugText,
                             const PathSite &site) {
  OrvErrorPtr status;
  analyzeCpCommon(status, scene, &copy.data);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  return orvPropagateError(debugText(), site.function, site.file, site.line);
}
