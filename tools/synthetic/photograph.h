// Real photographs as scenes: a photograph's sRGB-encoded pixels decoded to
// the scene's linear light (reflectances 0..1), fitted to a frame, so that
// a synthetic negative carries a picture with a real scene's statistics (a
// bright sky or wall over a third of the frame, a dark subject, textured
// colour everywhere) behind the standard patches.
//
// The photographs come from Debian packages (which ones and why in
// tools/README.md); scripts/setup fetches them with `apt-get download` into
// a cache outside any clone, and nothing of them is kept in the repository.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvel::synthetic {

// A picture in linear light, rows × columns × 3 (red, green, blue).
struct LinearPicture {
  std::uint32_t width = 0, height = 0;
  std::vector<float> samples;
};

// The linear value of an 8-bit sRGB-encoded sample.
float srgb_to_linear(std::uint8_t encoded);

// A JPEG or PNG file (8-bit RGB, grey or palette; alpha is dropped) in
// linear light. std::runtime_error naming the file when it is missing or
// cannot be decoded.
LinearPicture read_photograph(const std::filesystem::path &path);

// The middle of `picture` cut to the aspect of width × height and shrunk
// (or grown) to that size, each output pixel the mean of the light it
// covers, so the fitted picture keeps the photograph's mean colours.
LinearPicture fit_picture(const LinearPicture &picture, std::uint32_t width, std::uint32_t height);

// Where the photographs of Debian package `package` are unpacked: under
// $KORVEL_PHOTOGRAPHS/<package> when that is set, else under
// ${KORVEL_CACHE_DIR:-/var/cache/korvel}/photographs/<package> (where
// scripts/setup puts them), else the package's own installed files under /.
std::filesystem::path photograph_path(const std::string &package, const std::string &file);

}  // namespace korvel::synthetic
