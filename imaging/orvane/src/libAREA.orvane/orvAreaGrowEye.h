// One eye of a found red-eye pair on its corrector: bound, its window cut,
// its defect grown and trial-corrected on the window (the picture itself is
// left alone). A stage that fails is said on the console and leaves the eye
// without a correction.
#pragma once

#include <cstdint>

#include "RE_Candidate.h"
#include "RE_Correct.h"
#include "RE_Parameters.h"
#include "RE_SkinRegion.h"

// False when a stage failed; `index` and `side` name the eye in the warning.
bool orvAreaGrowEye(RE_Correct<std::int16_t> &corrector, JImage16 &picture, RE_Candidate &defect,
                    const RE_SkinRegion &region, const RE_Parameters &set, std::int32_t index, const char *side);
