// The scene of a frame as it should look: the reference rendering (the
// sRGB encoding of the scene's light) of the whole frame, photograph and
// patches alike, for showing a road's export beside it.
#pragma once

#include <cstddef>

#include "patch_measure.h"

namespace korvel::measure {

// The scene of `truth_frame` (one frame of `truth`, the truth.json beside a
// set roll's raws), columns × rows over its frame. std::invalid_argument
// when the truth names a scene or stock the set does not have.
Picture scene_picture(const Json &truth, const Json &truth_frame, std::size_t columns, std::size_t rows);

}  // namespace korvel::measure
