/*
 * Turns the outcome of the balance and rendering analyses into named flags and hands them to
 * `cpWriteDebugText`, which writes the strings. The method first finds the capabilities it needs,
 * then passes a callback that fills the flag list from them: the rendering flags first, then the
 * balance flags if the balance is in use. With the debug text capability switched off it succeeds
 * without writing.
 */
#include <string>
#include <vector>

#include "OrvDSbaCapability.h"
#include "OrvDttCapability.h"
#include "OrvSraCapability.h"
#include "cpPathFlow.h"
#include "dcMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

namespace dc_create_debug_text_tool_strings {

const char *const kDcCreateDebugTextToolStringsFile = "orvane/src/libPaths.orvane/dcCreateDebugTextToolStrings";

}  // namespace dc_create_debug_text_tool_strings

void DigitalCameraPath::dcCreateDebugTextToolStrings(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene,
                                                     bool useBalance, const std::string &pathName,
                                                     char debugTextTool1Value) {
  using dc_create_debug_text_tool_strings::kDcCreateDebugTextToolStringsFile;
  const char *const function = "DigitalCameraPath::dcCreateDebugTextToolStrings";
  const char *const file = kDcCreateDebugTextToolStringsFile;
  error = orvGuard({function, file, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", file, __LINE__);
    const PathSite site{function, file, __LINE__};
    OrvDttCapabilityPtr dtt;
    OrvErrorPtr status = pathFindCapability(*scene, "dtt", "Dtt", site, dtt);
    if (status != orvNoError) return status;
    // Leaving here comes before the other lookups, so a missing "dsba" or "sra" is no error while
    // the debug text is off.
    if (!dtt->isAnalysisEnabled) return orvNoError;
    OrvDSbaCapabilityPtr dsba;
    if (useBalance) {
      if (status = pathFindCapability(*scene, "dsba", "DSba", site, dsba); status != orvNoError) return status;
    }
    DroskSmartPtr<OrvSraCapability> sra;
    if (status = pathFindCapability(*scene, "sra", "Sra", site, sra); status != orvNoError) return status;

    // The callback captures the local pointers by reference, so it is valid only while this method
    // runs.
    return cpWriteDebugText(
        scene, *dtt, pathName, debugTextTool1Value,
        [&](std::vector<CpDebugFlag> &flags) -> OrvErrorPtr {
          cpSraFlags(*sra, flags);
          // Without the balance its flags never hold, so they are left out.
          if (!useBalance) return orvNoError;
          double neutral = 0.0, greenMagenta = 0.0, illuminant = 0.0;
          // `dsba` is empty without `useBalance`; the return above keeps this call from being
          // reached then.
          if (OrvErrorPtr balance = dsba->getBalance(neutral, greenMagenta, illuminant); balance != orvNoError)
            return orvPropagateError(balance, site.function, site.file, __LINE__);
          flags.push_back({"DSBA_ON", dsba->isAnalysisEnabled});
          // The limits themselves count as normal: 1400 and 1600 raise neither flag. A neutral of
          // 1350 raises both, and 1700 raises this one but not the low one.
          flags.push_back({"DSBA_NEU_SIG", neutral < 1400.0 || neutral > 1600.0});
          flags.push_back({"DSBA_NEU_SIG_LOW", neutral < 1400.0});
          return orvNoError;
        },
        site, "Debug text tool DPI does not match calculation.");
  });
}
