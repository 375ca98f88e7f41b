// The automatic red-eye capability ("area") of a scene: declared switched
// off, analysed on its own image once the scene's balance is known, and
// exported either with the red eyes it found or, when it found none yet,
// with detection left to the rendering.
//
// These do not catch exceptions: the calling path turns them into errors.
#pragma once

#include <cstdint>

#include "OrvCapability.h"
#include "OrvError.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "OrvTriageResults.h"
#include "cnMethods.h"

// Acquires "area" and clears both its switches.
void declareArea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene);

// The area capability's record of what the scene's other analyses found,
// field by field from the paths' record.
OrvTriageResults areaTriageResultsOf(const CnAreaInfo &info);

// Hands `areaInfo` (null: the defaults) to the capability and, unless it
// is analysed already, switched off or without an image, balances its image
// by `shifts` (and through the tone table of `fugcCapability` when both Fugc
// switches are set) and analyses it.
void analyzeArea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const std::int16_t shifts[3], bool useFugc,
                 bool applyFugcAnalysis, OrvCapability *fugcCapability, const CnAreaInfo *areaInfo);

// Appends the area operand when the export is switched on and there is
// something to correct or to detect; the capability's detect-while-
// rendering flag is set only for the export and then put back.
void exportArea(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack,
                std::int16_t flashFire, bool hasIxInfo, bool ixFlashFired);
