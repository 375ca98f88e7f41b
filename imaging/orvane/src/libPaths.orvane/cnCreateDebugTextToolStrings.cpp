/*
 * Writes a scene's debug text, with flags telling which optional corrections took part. It looks
 * up the capabilities first and then gives cpWriteDebugText a callback that fills in the flags
 * from their state.
 */
#include "cnCreateDebugTextToolStrings.h"

#include <vector>

#include "OrvCitrasCapability.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDttCapability.h"
#include "OrvFalloffCapability.h"
#include "OrvPfdCapability.h"
#include "cnMethods.h"
#include "cpPathFlow.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

namespace cn_create_debug_text_tool_strings {

const char *const kFunction = "createDebugTextToolStrings";

// The contrast capability changed the slopes it was given.
OrvErrorPtr contrastUsed(OrvContrastAdjustCapability &contrast, bool &used) {
  // A disabled capability counts as not used and is no error. Its results and parameters are read
  // only when it is enabled.
  used = false;
  if (!contrast.isAnalysisEnabled) return orvNoError;
  OrvContrastAdjustResults results;
  OrvContrastAdjustParams params;
  if (OrvErrorPtr status = contrast.getResults(results); status != orvNoError) return status;
  if (OrvErrorPtr status = contrast.getParams(params); status != orvNoError) return status;
  used = ColorNegativePath::contrastSlopesChanged(params, results);
  return orvNoError;
}

}  // namespace cn_create_debug_text_tool_strings

OrvErrorPtr cnCreateDebugTextToolStrings(const DroskSmartPtr<OrvScene> &scene, const std::string &pathName,
                                         const CnDebugText &text) {
  namespace here = cn_create_debug_text_tool_strings;
  const char *const function = here::kFunction;
  // Shared by the lookups and the callback, so their errors name this one place and the file the
  // caller supplied.
  const PathSite site{function, text.file, __LINE__};
  if (!scene) return OrvError::create(1, function, "Parameter scene is null.", text.file, __LINE__);
  DroskSmartPtr<OrvDttCapability> dtt;
  DroskSmartPtr<OrvCitrasCapability> citras;
  DroskSmartPtr<OrvPfdCapability> pfd;
  DroskSmartPtr<OrvContrastAdjustCapability> contrast;
  DroskSmartPtr<OrvFalloffCapability> falloff;
  // Each lookup runs only if the ones before it succeeded, so status holds the first failure.
  OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt);
  if (status == orvNoError) status = pathFindCapability(*scene, "citras", "Citras", site, citras);
  if (status == orvNoError) status = pathFindCapability(*scene, "pfd", "Pfd", site, pfd);
  if (status == orvNoError) status = pathFindCapability(*scene, "contrast", "Contrast Adjust", site, contrast);
  // falloff stays null for a path that doesn't report it.
  if (status == orvNoError && text.reportsFalloff)
    status = pathFindCapability(*scene, "falloff", "Fall off", site, falloff);
  if (status != orvNoError) return status;

  // Replaces what an earlier analysis of the scene left.
  return cpWriteDebugText(
      scene, *dtt, pathName, text.letter,
      [&](std::vector<CpDebugFlag> &flags) -> OrvErrorPtr {
        bool contrastChanged = false;
        if (OrvErrorPtr used = here::contrastUsed(*contrast, contrastChanged); used != orvNoError)
          return orvPropagateError(used, site.function, site.file, site.line);
        // One flag covers both filters: either being enabled sets it.
        flags.push_back({"ARF_ON", citras->isAnalysisEnabled || pfd->isAnalysisEnabled});
        flags.push_back({"CA_USED", contrastChanged});
        // The order of the tests matters: reportsFalloff has to come first, because falloff is
        // null without it. The flag is still written then, as false.
        flags.push_back({"FALL_OFF_RAN", text.reportsFalloff && falloff->isAnalysisEnabled && falloff->runFalloff()});
        return orvNoError;
      },
      site);
}
