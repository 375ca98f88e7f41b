// The shared spine of the paths' declare and export steps: the scene's
// parameter pack made, filled capability by capability, and the
// capabilities' data collection. Each reports through its first argument
// and lets no exception out; the analysis-image gate and the empty pack,
// which every path family calls with its own context, return their error.
#pragma once

#include <list>
#include <string>

#include "DroskSmartPtr.h"
#include "OrvError.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

// A new, empty pack in `pack` (what it held is released); on failure
// `pack` is left as it was.
void opuInitParamPack(OrvErrorPtr &error, DroskSmartPtr<OrvParameterPack> &pack);

// The capability's export appended to `*pack`. With `allowEmpty`, a
// capability that has nothing to export adds nothing; without it, that
// is refused by the pack ("Parameter cppPtr is null.").
void opuAppendParamPack(OrvErrorPtr &error, DroskSmartPtr<OrvSceneCapability> capability,
                        DroskSmartPtr<OrvParameterPack> *pack, bool allowEmpty);

// Exports the first capability of `names` that the scene has as a scene
// capability with its export switched on; none such leaves the pack alone.
void opuExportFirstEnabled(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, std::list<std::string> names,
                           DroskSmartPtr<OrvParameterPack> *pack);

// collectData on every scene capability of the scene, in name order,
// stopping at the first failure. The storage is walked without its lock:
// no capability of the scene may be registered meanwhile.
void opuCollectData(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);

// The standard analysis image of the paths: the name and the longer side
// they ask for.
inline const char *const kOpuAnalysisImageName = "StandardAnalysisImage";
constexpr int kOpuAnalysisImageSize = 376;
// The sizes an analysis image may be asked for: at least one sample, and
// at most what an analysis on a small image is meant for.
constexpr int kOpuLeastAnalysisImageSize = 1;
constexpr int kOpuGreatestAnalysisImageSize = 4096;

// The scene's supplied image that suits `size` best, brought down to a
// longer side of `size` (never enlarged), stored band-interleaved in the
// portfolio under `name`, which the portfolio must not hold yet. On failure
// the portfolio is unchanged.
void opuPutAnalysisImageInPortfolio(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, int size, const char *name);

// The analysis-image size a scene context asks for ("_OrvaneAnalysisImageSize_",
// 16-bit), the standard 376 without one; a size outside 1 to 4096 is refused.
void opuReadAnalysisImageSize(OrvErrorPtr &error, DroskSmartPtr<OrvSceneContext> context, int *size);

namespace pathUtils {
// `source` resampled (bilinear) into `*target` so that its longer side is
// `size`, in the source's layout (pixel- or band-interleaved) without line
// padding; `*target` owns its new buffer (releaseMemory).
void resampleAnslysisImage(OrvErrorPtr &error, OrvImageData source, int size, OrvImageData *target);
}  // namespace pathUtils

// Whether the scene's analysis image is at least 107 samples each way.
void opuCheckAnalysisImage(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool *large);

// The gate every path family puts before its analysis and export: whether
// the scene's analysis image is at least 107 samples each way, a failure
// with the calling path's context.
inline OrvErrorPtr pathAnalysisImageLarge(const DroskSmartPtr<OrvScene> &scene, bool &large, const PathSite &site) {
  large = false;
  OrvErrorPtr status;
  opuCheckAnalysisImage(status, scene, &large);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  return orvNoError;
}

// A fresh empty pack stored in the scene: what the scene of a too small
// analysis image exports.
inline OrvErrorPtr pathStoreEmptyPack(const DroskSmartPtr<OrvScene> &scene, const PathSite &site) {
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr status;
  opuInitParamPack(status, pack);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  return orvPropagateError(scene->setParameterPack(pack), site.function, site.file, site.line);
}

// Whether a digital-camera scene takes the enhancement processing, from
// its context: forced normal processing wins, then any sign that the
// camera enhanced the picture itself.
void opuCheckContextForEnhancement(OrvErrorPtr &error, bool *enhance, DroskSmartPtr<OrvSceneContext> context);
