/*
 * Builds the texture in layers that add to one flat level: value noise, ripples, blobs, edges and
 * last per-pixel noise. Each layer but the last is switched on by its own chance, so a canvas may
 * hold just the level and the noise. All draws come from the caller's generator, so adding,
 * dropping or reordering one changes every later picture of the same seed.
 */
#include "drawTexture.h"

#include <cmath>

namespace draw_texture {

// Rises from 0 at edge0 to 1 at edge1 with flat ends. The edges must differ, since their gap is
// the divisor. Between -2 and 2, x = 1 gives t = 0.75 and a result of about 0.84.
float smoothstep(float edge0, float edge1, float x) {
  float t = (x - edge0) / (edge1 - edge0);
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace draw_texture

void drawTexture(FaceRandom &random, std::vector<float> &pixels, std::int32_t size) {
  // Replaces whatever the vector held, so a caller may pass a used one.
  pixels.assign(static_cast<std::size_t>(size * size), random.uniform(20, 230));
  const auto at = [&](std::int32_t r, std::int32_t c) -> float & {
    return pixels[static_cast<std::size_t>(r * size + c)];
  };
  // Smooth value noise: a coarse random grid interpolated bilinearly.
  if (random.chance(0.6)) {
    const std::int32_t cells = 2 + random.below(10);
    const float amplitude = random.uniform(10, 80);
    // One more node than cells on each side, because the last cell also reads its far corners.
    // With size 100 and 4 cells the step is 25, row 99 falls at 3.96, and nodes 3 and 4 are read.
    std::vector<float> grid(static_cast<std::size_t>((cells + 1) * (cells + 1)));
    for (float &g : grid) g = random.uniform(-amplitude, amplitude);
    const float step = static_cast<float>(size) / static_cast<float>(cells);
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t c = 0; c < size; ++c) {
        const float y = static_cast<float>(r) / step, x = static_cast<float>(c) / step;
        const std::int32_t i = static_cast<std::int32_t>(y), j = static_cast<std::int32_t>(x);
        const float fy = y - static_cast<float>(i), fx = x - static_cast<float>(j);
        const auto g = [&](std::int32_t a, std::int32_t b) { return grid[static_cast<std::size_t>(a * (cells + 1) + b)]; };
        at(r, c) += (1 - fy) * ((1 - fx) * g(i, j) + fx * g(i, j + 1)) + fy * ((1 - fx) * g(i + 1, j) + fx * g(i + 1, j + 1));
      }
  }
  // Ripples.
  const std::int32_t ripples = random.chance(0.4) ? 1 + random.below(3) : 0;
  for (std::int32_t k = 0; k < ripples; ++k) {
    const float angle = random.uniform(0, 6.2831853), period = random.uniform(4, 40);
    const float amplitude = random.uniform(5, 50), phase = random.uniform(0, 6.2831853);
    // The wave vector turns pixels into radians along the ripple's direction: a period of 4
    // advances the phase a quarter turn per pixel.
    const float ky = std::sin(angle) * 6.2831853f / period, kx = std::cos(angle) * 6.2831853f / period;
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t c = 0; c < size; ++c)
        at(r, c) += amplitude * std::sin(ky * static_cast<float>(r) + kx * static_cast<float>(c) + phase);
  }
  // Dark and bright blobs.
  const std::int32_t blobs = random.chance(0.6) ? 1 + random.below(20) : 0;
  for (std::int32_t k = 0; k < blobs; ++k) {
    const float cr = random.uniform(0, size), cc = random.uniform(0, size);
    // Separate spreads make the blob an ellipse along the axes; one spread from the centre it
    // keeps about 61% of its amplitude.
    const float sr = random.uniform(1.5, 15), sc = random.uniform(1.5, 15), amplitude = random.uniform(-90, 90);
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t c = 0; c < size; ++c) {
        const float dy = (static_cast<float>(r) - cr) / sr, dx = (static_cast<float>(c) - cc) / sc;
        at(r, c) += amplitude * std::exp(-0.5f * (dy * dy + dx * dx));
      }
  }
  // Soft edges between regions.
  const std::int32_t edges = random.chance(0.5) ? 1 + random.below(3) : 0;
  for (std::int32_t k = 0; k < edges; ++k) {
    const float angle = random.uniform(0, 6.2831853), offset = random.uniform(-40, 40);
    const float amplitude = random.uniform(-80, 80), width = random.uniform(0.5, 4);
    const float ny = std::sin(angle), nx = std::cos(angle);
    for (std::int32_t r = 0; r < size; ++r)
      for (std::int32_t c = 0; c < size; ++c) {
        // Signed distance from a line that lies offset pixels from the canvas centre. Beyond width
        // on one side the full amplitude is added, on the other nothing.
        const float d = ny * (static_cast<float>(r) - size / 2.0f) + nx * (static_cast<float>(c) - size / 2.0f) - offset;
        at(r, c) += amplitude * draw_texture::smoothstep(-width, width, d);
      }
  }
  const float sigma = random.uniform(0, 8);
  // Nothing is clamped here, so values can leave 0 to 255.
  for (float &p : pixels) p += random.normal(sigma);
}
