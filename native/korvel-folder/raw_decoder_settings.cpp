#include "raw_decoder_settings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace korvel {

void configure_raw_decoder(libraw_output_params_t &p) {
  std::fill(std::begin(p.user_mul), std::end(p.user_mul), 1.0f);  // every channel gain 1
  p.use_camera_wb = 0;
  p.use_auto_wb = 0;
  p.output_color = 0;  // raw colour: no matrix
  p.use_camera_matrix = 0;
  p.no_auto_bright = 1;
  p.adjust_maximum_thr = 0.0f;  // the white level is the file's, not guessed from the data
  p.highlight = 0;
  p.half_size = 0;
  p.four_color_rgb = 0;
  p.user_flip = 0;  // no turn from the orientation tag
  // PPG demosaicing: on a negative's fine detail it errs no more than AHD
  // and leaves the same noise in flat areas (so the same means through the
  // print's curves), in under half the time (tools/bench/demosaic_compare.cpp).
  // A camera mosaic is demosaiced in balanced colours and its false colour
  // suppressed after (configure_balanced_demosaic): balanced alone, a dense
  // channel's noise reached the others through the colour differences.
  p.user_qual = 2;
  p.med_passes = 0;
  p.threshold = 0.0f;
  p.exp_correc = 0;
  p.output_bps = 16;
  // The picture is the active area: the decoder leaves a DNG's default crop
  // (and a camera's inset crops) to its caller, in sizes.raw_inset_crops.
}

void configure_balanced_demosaic(libraw_output_params_t &p, const std::array<float, 3> &gains) {
  // The decoder's scaling takes the gains as they are when highlights are
  // not clipped ("unclip"), instead of raising the least to 1; below 1
  // they clip nothing. It does nothing else with highlights at this
  // setting.
  p.highlight = 1;
  for (int c = 0; c < 3; ++c) p.user_mul[c] = gains[c];
  p.user_mul[3] = gains[1];
}

}  // namespace korvel
