// Colour slides whose dyes have faded with age. Each of a slide's three dye
// layers loses density by its own share (the cyan dye, which passes the red
// light, fades most in dark storage on most stocks; the yellow on others),
// and the base takes on a stain that adds a little density, most of it in
// the blue. A faded slide is made from the light a fresh slide of the same
// scene passes, so its truth is the fresh slide's.
//
// Some fades are held out: data tuned on faded slides must be tuned on the
// other fades only and judged on these.
#pragma once

#include <string>
#include <vector>

#include "film_strip.h"

namespace korvel::synthetic {

struct DyeFade {
  std::string name;
  // The share of each dye's density the slide keeps, by the channel the
  // dye passes: cyan (red), magenta (green), yellow (blue).
  Rgb kept;
  // The density the stain adds, per channel.
  Rgb stain;
  bool held_out = false;
};

// Every fade of the set, weakest first: the tuning fades, then the held-out
// ones.
std::vector<DyeFade> dye_fades();
// A fade by name; throws std::invalid_argument naming it when unknown.
DyeFade dye_fade_named(const std::string &name);

// The light a faded slide passes where the fresh slide passed `light`
// (fractions of the light source, 0 to 1 per channel): each channel's dye
// density scaled by its kept share, the stain's density added.
Rgb faded_light(const DyeFade &fade, const Rgb &light);

}  // namespace korvel::synthetic
