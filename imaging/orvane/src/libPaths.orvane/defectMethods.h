// The five defect-removal capabilities of a scene (blemish, date, dust,
// red eye, scratch), always handled in that order: declared switched off,
// analysed and exported when something has switched them on, their
// operands exported last. Each operation takes one exclusion switch per
// kind, in the same order; an excluded kind is passed over completely.
//
// These do not catch exceptions: the calling path turns them into errors.
#pragma once

#include "OrvError.h"
#include "OrvImageData.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"

// Acquires each kind that is not excluded and clears both its switches.
void declareDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool excludeBlemish, bool excludeDate,
                    bool excludeDust, bool excludeRedEye, bool excludeScratch);

// Runs the analysis of each kind whose analysis is switched on; a kind the
// scene lacks is code 8 "<Kind> capability not found.".
void analyzeDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const OrvImageData *analysisImage,
                    bool excludeBlemish, bool excludeDate, bool excludeDust, bool excludeRedEye,
                    bool excludeScratch);

// Appends the export of each kind whose export is switched on.
void exportDefects(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack,
                   bool excludeBlemish, bool excludeDate, bool excludeDust, bool excludeRedEye, bool excludeScratch);
