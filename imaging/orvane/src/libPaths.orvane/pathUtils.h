// The shared spine of the paths' declare and export steps: the scene's
// parameter pack made, filled capability by capability, and the
// capabilities' data collection. Each reports through its first argument
// and lets no exception out.
#pragma once

#include <list>
#include <string>

#include "DroskSmartPtr.h"
#include "OrvError.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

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
