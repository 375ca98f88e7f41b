#include "raw_decoder_settings.h"

#include <algorithm>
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
  // print's curves), in under half the time; evening out the mosaic's
  // colours first sharpened fine lines but doubled the red's noise in the
  // shadows (tools/bench/demosaic_compare.cpp).
  p.user_qual = 2;
  p.med_passes = 0;
  p.threshold = 0.0f;
  p.exp_correc = 0;
  p.output_bps = 16;
  p.raw_processing_options &= ~static_cast<unsigned>(LIBRAW_PROCESSING_USE_DNG_DEFAULT_CROP);
}

}  // namespace korvel
