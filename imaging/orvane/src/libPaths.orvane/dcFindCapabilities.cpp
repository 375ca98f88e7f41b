/*
 * Looks up by key the capabilities that the analysis and the export share, stopping at the first
 * failure and reporting it under the caller's function and file.
 */
#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "dcMethods.h"
#include "orvNoError.h"
#include "pathFindCapability.h"

OrvErrorPtr DigitalCameraPath::findCapabilities(const OrvScenePtr &scene, bool useBalance, const char *function,
                                                const char *file, Capabilities &found) {
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", file, __LINE__);
  const PathSite site{function, file, __LINE__};
  OrvErrorPtr status = orvNoError;
  // Without the balance, `found.dsba` and `found.sba` stay as they came in, empty for a fresh
  // `Capabilities`, so callers test `useBalance` before using them.
  if (useBalance) {
    status = pathFindCapability(*scene, "dsba", "DSba", site, found.dsba);
    if (status == orvNoError) status = pathFindCapability(*scene, "sba", "Sba", site, found.sba);
  }
  if (status == orvNoError) status = pathFindCapability(*scene, "color", "ColorAdjust", site, found.color);
  if (status == orvNoError) status = pathFindCapability(*scene, "sra", "Sra", site, found.sra);
  if (status == orvNoError) status = pathFindCapability(*scene, "lighting", "LightingAdjust", site, found.lighting);
  if (status == orvNoError)
    status = pathFindCapability(*scene, "sharpenAdjust", "SharpenAdjust", site, found.sharpenAdjust);
  // On failure `found` may be partly filled: entries found before the missing one stay set.
  return status;
}
