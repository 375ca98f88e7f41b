// A synthetic photograph of a colour negative film strip, as a camera or a
// film scanner sees it through its light source: one negative frame on an
// orange film base, bright film base around it, and the dark film holder at
// both sides. The strip may be turned by a known skew angle. Inside the frame
// are colour patches whose positive (scene) colours are known, so tests can
// check frame finding against the true box and, later, inverted colours
// against the true positives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photograph.h"

namespace korvel::synthetic {

using Rgb = std::array<float, 3>;
// A 3 × 3 matrix of densities: row c, column j is the share of dye layer j's
// density that the sensor's channel c sees.
using Crosstalk = std::array<Rgb, 3>;

// A patch of one scene colour, in fractions of the frame.
struct Patch {
  std::string name;
  double left, top, right, bottom;
  Rgb scene;  // the positive's linear colour, 0..1
};

struct FilmStrip {
  std::uint32_t width = 0;   // image columns
  std::uint32_t height = 0;  // image rows
  // The frame in the straightened strip's coordinates (pixels; the straight
  // strip is turned by `angle_degrees` about the image centre to give the
  // image): columns [frame_left, frame_right), rows [frame_top, frame_bottom).
  double frame_left = 0, frame_top = 0, frame_right = 0, frame_bottom = 0;
  double angle_degrees = 0;
  // Dark holder columns at both sides of the straightened strip.
  double holder_width = 0;
  // Light through the bare film base and through the holder, as fractions of
  // the sensor's full scale, in the camera's raw colour.
  Rgb base = {0.80f, 0.50f, 0.28f};
  float holder = 0.004f;
  // The negative: density above the base of a scene value s in layer c is
  // density_floor + gamma[c] × log10(max(s, scene_black) ÷ scene_black).
  Rgb gamma = {0.55f, 0.55f, 0.55f};
  // The share of each layer's density above the base that the sensor sees: 1
  // for a scanner's narrow bands at the dyes' peaks, less for a camera's
  // broad filters (its red peaks near 600 nm, well short of the cyan dye's
  // peak near 690 nm).
  Rgb seen_density = {1.0f, 1.0f, 1.0f};
  // When set, each channel sees a share of every dye layer's density, not
  // of its own layer's alone (a camera's broad filters see some of each
  // dye): channel c sees seen_density[c] × Σ_j crosstalk[c][j] × D_j, where
  // D_j is layer j's density above the base. Unset, channel c sees layer c
  // alone, as the identity would give.
  std::optional<Crosstalk> crosstalk;
  float density_floor = 0.2f;
  float scene_black = 0.005f;
  Rgb background = {0.18f, 0.18f, 0.18f};  // the scene behind the patches
  // When set, the background runs from `background` at the frame's left edge
  // to this colour at its right edge, evenly in log scene value.
  std::optional<Rgb> background_right;
  // When set, the background also runs from its top edge to this colour at
  // the frame's bottom edge (at the left edge), evenly in log scene value; the
  // two ramps multiply, so a scene can ramp one colour across and another down.
  std::optional<Rgb> background_bottom;
  // When set, the scene behind the patches is this photograph (in linear
  // light, fitted to the frame), not the ramped background.
  std::shared_ptr<const LinearPicture> photograph;
  // The light the scene sent to the film, as a multiple of its reflectance: 2
  // is one stop over, 0.5 one stop under.
  float exposure = 1.0f;
  std::vector<Patch> patches;
  // Deterministic noise, as a fraction of full scale (0: none).
  float noise = 0.0f;
  std::uint32_t seed = 1;
};

// The share of each layer's density a camera's broad colour filters see: its
// red peaks near 600 nm, well short of the cyan dye's peak near 690 nm, so it
// sees about three quarters of the cyan density a scanner reads.
inline constexpr Rgb kCameraSeenDensity = {0.75f, 1.0f, 1.0f};

// A small integer hash for reproducible noise and texture.
std::uint32_t noise_hash(std::uint32_t v);

// The strip as a camera photographs it.
FilmStrip seen_by_camera(FilmStrip strip);

// A strip of the given size with the frame over the middle 70 % × 76 %, the
// holder on the outer 4 % of each side, and the standard patches: a grey
// ramp, the three primaries and a skin tone.
FilmStrip standard_strip(std::uint32_t width, std::uint32_t height, double angle_degrees = 0.0);

// `standard_strip` on a film base of `base` whose frame, without patches,
// is a photograph of `light(x, y, frame_width, frame_height)` at each pixel
// (x and y from the frame's top left), called once a pixel, row after row.
using PixelLight = std::function<Rgb(std::uint32_t x, std::uint32_t y, std::uint32_t frame_width,
                                     std::uint32_t frame_height)>;
FilmStrip picture_strip(std::uint32_t width, std::uint32_t height, const Rgb &base, const PixelLight &light);

// The standard patches, in fractions of the frame.
std::vector<Patch> standard_patches();

// Places `row` side by side in the frame: patch i spans [first + i × step,
// first + i × step + width] across and [top, bottom] down.
void append_patch_row(std::vector<Patch> &patches, std::vector<Patch> row, double first, double step, double width,
                      double top, double bottom);

// Light through the negative where the scene had colour `scene` (a
// reflectance, exposed by the strip's `exposure`).
Rgb negative_light(const FilmStrip &strip, const Rgb &scene);

// The scene colour that gave `light` (the inverse of negative_light, for
// exposed scene values from scene_black up).
Rgb positive_from_light(const FilmStrip &strip, const Rgb &light);

// The layer densities that a sensor with crosstalk `m` sees as `seen`
// (each channel's density, seen_density divided out): m's inverse applied.
// std::invalid_argument when m has no inverse.
std::array<double, 3> unmix(const Crosstalk &m, const std::array<double, 3> &seen);

// The scene's colour (a reflectance, before exposure) at a point of the
// frame given in fractions of it across and down.
Rgb scene_in_frame(const FilmStrip &strip, double fx, double fy);

// Light of the image at a point (pixel centres sit at x + 0.5, y + 0.5).
Rgb strip_light(const FilmStrip &strip, double x, double y);

// Light of one image row, noise included: width × 3 values.
void render_row(const FilmStrip &strip, std::uint32_t row, float *out);

// The frame's corners in image coordinates (x, y), after the turn.
std::array<std::array<double, 2>, 4> frame_corners(const FilmStrip &strip);

// The patch's centre in image coordinates.
std::array<double, 2> patch_centre(const FilmStrip &strip, const Patch &patch);

}  // namespace korvel::synthetic
