// The noise-estimation parameter file that "ane.map" selects for a scene's
// context, filled from the cache. 1 "Can't get scene context." for a
// missing scene or context; the selection's own errors otherwise.
#pragma once

#include "OrvAneDpi.h"
#include "OrvScene.h"

OrvErrorPtr orvSelectAneDpi(const OrvScenePtr &scene, OrvAneDpi &dpi);
