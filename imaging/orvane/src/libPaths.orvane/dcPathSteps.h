// The steps that the digital-camera paths share around the method group:
// the 107-pixel gate and the pack stored in the scene, each with the
// calling path's context on failure.
#pragma once

#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "pathFindCapability.h"

// Whether the scene's analysis image is large enough to analyse.
OrvErrorPtr dcAnalysisImageLarge(const DroskSmartPtr<OrvScene> &scene, bool &large, const PathSite &site);

// With a debug handler the 107-pixel gate is lifted, so that small images
// can be looked at; an image without samples still stops there.
OrvErrorPtr dcDebugImageLarge(const DroskSmartPtr<OrvScene> &scene, bool &large, const PathSite &site);

// A fresh empty pack stored in the scene: what a too small image exports.
OrvErrorPtr dcStoreEmptyPack(const DroskSmartPtr<OrvScene> &scene, const PathSite &site);

// `pack` handed to the scene, which owns it from then on.
OrvErrorPtr dcStorePack(const DroskSmartPtr<OrvScene> &scene, const DroskSmartPtr<OrvParameterPack> &pack,
                        const PathSite &site);
