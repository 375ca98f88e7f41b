// The declare and scene-analysis steps that the colour-positive (slide)
// paths share, and the flash and IX information of a scene that their
// export (and the archive path) reads.
#pragma once

#include <cstdint>

#include "OrvError.h"
#include "OrvImageData.h"
#include "OrvScene.h"
#include "OrvCoreMisc.h"

// The flash facts of one scene; the caller owns it. A fresh record says
// "no IX information, flash not known".
struct CpContext {
  bool hasIxInfo = false;
  // The film's IX information block ("aid"), all zero without one.
  unsigned char ixInfo[OrvCoreMisc::kIxInformationSize] = {};
  // 1 the flash fired, 0 it did not, -1 the scene context does not say.
  std::int16_t flashFire = -1;
};

// Acquires, in order, "dtt" (switches as they are), "color" (both
// switches off), "sra" and "exposure" (both on), the area capability,
// "sharpenAdjust" (both on) and the five defect capabilities.
void declareCpCommon(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);

// "flashFire" and the IX block of the scene's context into `context`; an
// IX block of the wrong size is code 1 "Can't get IX information from
// scene context". Fields read before a failure stay written.
void getCpContext(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CpContext *context);

// The area analysis (with the scene's flash state), the exposure and
// sharpen-adjust analyses and the defect analyses of one scene, in that
// order. `analysisImage` is the scene's standard analysis image.
void analyzeCpCommon(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const OrvImageData *analysisImage);

// getCpContext without its exception handler, under the caller's function
// name and source: the archive path reads the same facts.
OrvErrorPtr fillCpContext(const OrvScenePtr &scene, CpContext *context, const char *function, const char *file);
