// A frame's balance under the roll-wide colour lock ("One colour").
//
// A roll shot in one light has one film and one neutral axis, so the lock
// gives every frame the roll's colour. But a colour is not one cast for
// every frame: the layers of a colour negative differ in contrast, and
// under the roll's layer gains a grey renders neutral only with offsets on
// the film's neutral line, whose colour (the offsets less their mean)
// moves with the frame's level by 1 / g_c over the mean of 1 / g, less 1,
// per unit of level. One cast for all, the roll's average colour, is that
// line's colour at the roll's mean level alone: on the scene set's rolls
// the greys of frames a stop off came out .05 to .10 from neutral, two
// stops off up to .17, where each frame's own balance kept them within .04.
// So the roll's average colour is taken as the line through it at the
// roll's mean level, and each frame takes the line's colour at its own
// level: what the frames share is how far their colours lean from the
// film's neutral (the light's own colour), and every frame's greys stay
// neutral.
#pragma once

#include <array>
#include <optional>

#include "fallback_balance.h"

namespace korvel {

// The offsets of a frame whose own balance is `offsets`: their mean (the
// frame's level) kept, and the colour `cast` has at `cast_level`, moved
// along the neutral line of `layers` to the frame's level. Without a level
// or layer gains, the cast as it is.
std::array<float, 3> locked_offsets(const std::array<float, 3> &offsets, const std::array<float, 3> &cast,
                                    std::optional<float> cast_level, const LayerGains *layers);

}  // namespace korvel
