// The decoder's settings for a raw's develop: scaling between the black and
// white levels, the active area and the demosaic, everything else off.
#pragma once

#include <libraw/libraw.h>

#include <array>

namespace korvel {

void configure_raw_decoder(libraw_output_params_t &p);

// A camera mosaic demosaiced in balanced colours: each colour scaled by its
// gain (at most 1, film_base_gains.h) before the demosaic. The caller
// suppresses false colour in those colours (colour_difference_median.h) and
// divides the gains out again, so the image handed on keeps every channel
// at gain 1.
void configure_balanced_demosaic(libraw_output_params_t &p, const std::array<float, 3> &gains);

}  // namespace korvel
