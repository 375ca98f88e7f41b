// The decoder's settings for a raw's develop: scaling between the black and
// white levels, the active area and the demosaic, everything else off.
#pragma once

#include <libraw/libraw.h>

namespace korvel {

void configure_raw_decoder(libraw_output_params_t &p);

}  // namespace korvel
