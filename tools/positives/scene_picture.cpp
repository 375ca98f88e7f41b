/*
 * Rebuilds the synthetic strip that a truth frame describes, samples its scene at each output
 * pixel and sRGB-encodes the light into a row-major Picture with three samples per pixel.
 */
#include "scene_picture.h"

#include "scene_set.h"

namespace korvel::measure {

Picture scene_picture(const Json &truth, const Json &truth_frame, std::size_t columns, std::size_t rows) {
  namespace syn = korvel::synthetic;
  const syn::SetFrame frame{syn::scene_named(truth_frame["scene"].get<std::string>()),
                            truth_frame.value("exposure_stops", 0), truth_frame.value("angle", 0.0)};
  // Any value but "linear", or no raw_kind at all, is taken as camera.
  const syn::RawKind kind = truth.value("raw_kind", std::string("camera")) == "linear" ? syn::RawKind::linear
                                                                                      : syn::RawKind::camera;
  const syn::FilmStrip strip =
      syn::set_strip(syn::stock_named(truth["stock"].get<std::string>()), frame,
                     truth_frame["size"][0].get<std::uint32_t>(), truth_frame["size"][1].get<std::uint32_t>(), kind);
  Picture p{rows, columns, {}};
  p.samples.reserve(rows * columns * 3);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      // Samples at pixel centres: with 4 columns, x = 0 reads at 0.125 and x = 3 at 0.875 of the
      // frame.
      const syn::Rgb scene = syn::scene_in_frame(strip, (x + 0.5) / columns, (y + 0.5) / rows);
      for (float v : scene) p.samples.push_back(srgb_encode(v));
    }
  return p;
}

}  // namespace korvel::measure
