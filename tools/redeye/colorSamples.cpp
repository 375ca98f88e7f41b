/*
 * Draws synthetic skin and red pupil pixels, computing each colour directly from a simple light
 * model without building an image. Both functions seed their own RedeyeRandom and take from it in
 * a fixed order, so a seed and a count fully determine the samples. Adding, removing or moving a
 * draw changes the samples that follow it.
 */
#include "colorSamples.h"

#include <algorithm>
#include <cmath>

#include "RedeyeRandom.h"

namespace color_samples {

// Skin tones from light to dark, as lit straight on at full exposure.
constexpr RedeyeRgb kSkinTones[] = {{236, 196, 172}, {224, 172, 140}, {198, 146, 112},
                                    {172, 120, 88},  {138, 94, 66},   {104, 70, 50}};

double clamp8(double v) { return std::clamp(std::round(v), 0.0, 255.0); }

}  // namespace color_samples

std::vector<RedeyeRgb> faceSkinSamples(std::uint32_t seed, int faces) {
  namespace cs = color_samples;
  RedeyeRandom random(seed);
  std::vector<RedeyeRgb> samples;
  constexpr int kW = 48, kH = 60;
  for (int f = 0; f < faces; ++f) {
    // The tones are taken in turn, so faces 0 and 6 share one and differ only in light and noise.
    const RedeyeRgb tone = cs::kSkinTones[f % (sizeof cs::kSkinTones / sizeof cs::kSkinTones[0])];
    // Exposure, a warm or cool cast of the light and its direction.
    const double gain = random.between(0.55, 1.1);
    // Positive is warm: 0.05 scales red by 1.05 and blue by 0.95 and leaves green alone.
    const double warm = random.between(-0.06, 0.06);
    const double lx = random.between(-0.5, 0.5), ly = random.between(-0.5, 0.2);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double u = (x - kW / 2.0) / (kW / 2.0), v = (y - kH / 2.0) / (kH / 2.0);
        const double rim = u * u + v * v;
        if (rim > 1.0) continue;  // outside the face's ellipse
        // The shading takes the light from full gain at the centre down to 65% of it at the rim,
        // before the direction term tilts it.
        const double light = gain * (1.0 - 0.35 * rim) * (1.0 + 0.25 * (u * lx + v * ly));
        const double noise = random.between(-6, 6);
        samples.push_back({cs::clamp8(tone.r * light * (1 + warm) + noise),
                           cs::clamp8(tone.g * light + noise + random.between(-2, 2)),
                           cs::clamp8(tone.b * light * (1 - warm) + noise)});
      }
  }
  return samples;
}

std::vector<RedeyeRgb> redPupilSamples(std::uint32_t seed, int pupils) {
  namespace cs = color_samples;
  RedeyeRandom random(seed);
  std::vector<RedeyeRgb> samples;
  constexpr double kRadius = 8.0;
  for (int p = 0; p < pupils; ++p) {
    const double red = random.between(150, 255);
    const double green = red * random.between(0.08, 0.4);
    const double blue = red * random.between(0.08, 0.35);
    for (int y = -8; y <= 8; ++y)
      for (int x = -8; x <= 8; ++x) {
        const double d = std::hypot(x, y) / kRadius;
        // The glint is the nine pixels around the centre: (1, 1) lies at 0.18 and is dropped, (2,
        // 0) at 0.25 is kept.
        if (d > 1.0 || d < 0.2) continue;  // outside the pupil, or its glint
        // Darker towards the iris, with the retina's uneven reflection.
        const double light = (1.0 - 0.45 * d * d) * random.between(0.8, 1.05);
        // Braces evaluate their items from left to right, so green's noise is always drawn before
        // blue's.
        samples.push_back({cs::clamp8(red * light), cs::clamp8(green * light + random.between(-4, 4)),
                           cs::clamp8(blue * light + random.between(-4, 4))});
      }
  }
  return samples;
}
