// `pf_set_engine` and `pf_set_colour_lock`: changing how the placed frames
// are rendered without cutting them again.
#pragma once

#include "json_writer.h"
#include "korvel_invert.h"

namespace korvel {

// Assembles the roll again over the same frames with another engine and
// installs it into the placement it was computed from, and only that one.
Json switch_engine(const char *engine_id, ProgressCallback progress);

// Stores the roll-wide colour lock and passes it to the placed cut roll.
Json set_roll_colour_lock(bool on);

}  // namespace korvel
