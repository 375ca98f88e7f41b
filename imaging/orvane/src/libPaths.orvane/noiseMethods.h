// Noise reduction in every path: one of two alternative reductions, the
// pyramid one ("pnr") or the noise-table one ("nra"), fed by the roll's
// noise estimate or else the scene's noise table. None keeps state or
// catches exceptions; each stops at the first failure.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "OrvError.h"
#include "OrvNoiseTable.h"
#include "OrvParameterPack.h"
#include "OrvScene.h"

// What a path asks of noise reduction.
enum NoiseEnableSelector : std::int32_t { kNoNoiseReduction = 1, kNraNoiseReduction = 2, kPnrNoiseReduction = 3 };

// Acquires "noiseTable" (switched on), "pnr" and "nra", then switches on
// the reduction the selector names and off the other; another selector is
// refused with the switches of both left as they were.
void declareNoise(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, std::int32_t selector);

// Runs the analysis of the reduction whose analysis is switched on (Pnr
// before Nra) with the scene's noise table; nothing when neither is.
void analyzeNoise(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, float exposureLevel, bool panDetected,
                  std::int32_t value);

// Appends the export of the reduction whose export is switched on (Pnr
// before Nra).
void exportNoise(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvParameterPack> *pack);

namespace NoiseMethods {
// The roll's analysed noise estimate ("aneOrder" of the scene's order)
// when there is one, else the table of the scene's "noiseTable" that fits
// its context.
void getNoiseTable(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, DroskSmartPtr<OrvNoiseTable> *table);
}  // namespace NoiseMethods
