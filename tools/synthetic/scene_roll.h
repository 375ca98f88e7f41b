// A roll of colour negatives of a known scene, photographed with a camera or
// scanned to linear DNGs, with the scene's truth written beside the raws so
// that a test can check that each negative comes out as a positive of that
// scene.
//
// The film is modelled the way colour negative film behaves: an orange mask
// (a base density per layer, highest in blue), one straight characteristic
// curve per layer above a fog floor, film base around the frame and the film
// holder's darkness at both sides. The scene is a neutral gradient from
// shadow to light with grey patches of 3 %, 18 % and 60 % reflectance and
// red, green, blue, skin and yellow patches on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dng.h"
#include "film_strip.h"

namespace korvel::synthetic {

// Densities of the orange mask in the red, green and blue layers.
inline constexpr Rgb kMaskDensity = {0.22f, 0.62f, 0.92f};
// Light of the backlight through clear film, as a fraction of full scale.
inline constexpr float kBacklight = 0.92f;

// The scene's patches (every scene of the varied set carries them too), in
// fractions of the frame: grey_03, grey_18, grey_60,
// red, green, blue, skin and yellow.
std::vector<Patch> scene_patches();

// A strip of the given size carrying one negative of the scene, as the
// sensor of `kind` sees it.
FilmStrip scene_strip(std::uint32_t width, std::uint32_t height, RawKind kind, double angle_degrees = 0.0);

// Writes `count` raws named roll_01.dng, roll_02.dng, ... of the scene into
// `folder` (created when missing), the skew angles taken in turn from
// `angles`, and the truth in "truth.json" beside them (as `set_truth_json`
// writes it, for a roll of the standard stock). Returns the raws'
// paths in name order.
std::vector<std::filesystem::path> write_scene_roll(const std::filesystem::path &folder, std::size_t count,
                                                    std::uint32_t width, std::uint32_t height, RawKind kind,
                                                    const std::vector<double> &angles = {0.0},
                                                    const DngOptions &options = {});

}  // namespace korvel::synthetic
