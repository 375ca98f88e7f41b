// The noise filter of the EBP step. The frame's colour noise is measured once
// (a Laplacian of the red − blue difference); then the luminance gets its fine
// and coarse detail back through a dead zone whose width and gain grow with
// the noise, and the two chroma planes are smoothed with a kernel whose size
// grows with it. The integer form settles the analysis' mean level; the float
// form renders, and also pulls colour at chroma edges and cores small chroma.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ebp_planes.h"

namespace korvel {

// What the noise level X sets: the chroma smoothing radius, the coring width
// K and the gains g1 (three-tap detail) and g2 (five-tap detail).
struct EbpNoiseSettings {
  std::int32_t radius = 0;
  std::int32_t coring = 0;
  double fine_gain = 0.0;
  double coarse_gain = 0.0;
};

EbpNoiseSettings ebp_noise_settings(double noise);

// X from two planes of 8-bit levels (red and blue); 0 for frames narrower or
// lower than 3 pixels.
float ebp_noise_level(std::span<const std::int32_t> red, std::span<const std::int32_t> blue, std::size_t width,
                      std::size_t height);
// The same measure straight from the integer planes' red and blue levels.
float ebp_noise_level(const EbpIntPlanes &planes);

// 256 entries indexed by detail + 128: the detail beyond ±K times `gain`.
std::array<std::int32_t, 256> ebp_coring_table(std::int32_t coring, double gain);

// ((Y − blur(Y)) & 0xFF) ^ 0x80 with the three-tap (size 3) or binomial 5
// (size 5) blur: the wrapped detail, offset by 128. Stored as bytes (every
// value is 0..255).
EbpPlane<std::uint8_t> ebp_detail(std::span<const std::int32_t> luma, std::size_t width, std::size_t height,
                                int size);

// 3 × 3 smoothing, then a separable blur chosen by the radius.
EbpPlane<std::int32_t> ebp_chroma_smooth(std::span<const std::int32_t> chroma, std::size_t width,
                                       std::size_t height, std::int32_t radius);
EbpPlane<float> ebp_chroma_smooth(std::span<const float> chroma, std::size_t width, std::size_t height,
                                std::int32_t radius);

// In place; planes smaller than 3 × 3 are left as they are.
void ebp_int_noise_filter(EbpIntPlanes &planes);
void ebp_float_noise_filter(EbpFloatPlanes &planes, double noise, bool chroma_coring);

}  // namespace korvel
