/*
 * Draws a synthetic head over a random texture and returns it with slightly displaced eye
 * positions. All random proportions are drawn first, then each pixel is mapped into face units and
 * blended from background to skin to hair, and noise is added last. Without features the same
 * numbers are still drawn, so equal generator states give the same head, only without eyes, brows,
 * nose and mouth.
 */
#include "drawFace.h"

#include <cmath>
#include <vector>

#include "drawTexture.h"

namespace draw_face {

// A gaussian bump, cut off where it no longer shows in 8 bits.
float bump(float du, float dw, float su, float sw) {
  const float q = (du / su) * (du / su) + (dw / sw) * (dw / sw);
  // At the cut the bump is exp(-12), about 0.000006.
  return q > 24.0f ? 0.0f : std::exp(-0.5f * q);
}

// The edges may be given in falling order, which turns the ramp round: with edges 1.04 and 0.96, x
// = 1 gives 0.5 and x = 0.9 gives 1. Equal edges would divide by zero.
float smoothstep(float edge0, float edge1, float x) {
  float t = (x - edge0) / (edge1 - edge0);
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace draw_face

FaceSample drawFace(FaceRandom &random, bool withFeatures) {
  using draw_face::bump;
  using draw_face::smoothstep;
  constexpr std::int32_t size = FaceSample::kCanvas;
  std::vector<float> pixels;
  // The vector starts empty, so drawTexture has to size it to size * size values for the loops
  // below.
  drawTexture(random, pixels, size);

  // Geometry in face units: eyes at (u, w) = (-0.5, 0) and (0.5, 0), one
  // unit the eye distance, w downwards.
  const float distance = random.uniform(14, 26);
  const float angle = random.uniform(-0.2, 0.2);
  const float midRow = 50.0f + random.uniform(-4, 4), midColumn = 56.0f + random.uniform(-4, 4);
  const float cosA = std::cos(angle), sinA = std::sin(angle);

  const float skin = random.uniform(55, 215);
  const float faceWidth = random.uniform(0.9, 1.15), faceHeight = random.uniform(1.25, 1.55);
  const float faceCentre = random.uniform(0.3, 0.5);
  // A negative value marks a head without hair, about one in four.
  const float hair = random.chance(0.75) ? random.uniform(5, 120) : -1.0f;
  const float hairline = random.uniform(-0.75, -0.5);
  // A small turn of the head moves nose and mouth off the eyes' middle.
  const float yaw = random.uniform(-0.1, 0.1);
  const float socket = random.uniform(0.08, 0.3), eyeDark = random.uniform(0.35, 0.8);
  const float eyeWidth = random.uniform(0.08, 0.12);
  const float browDark = random.uniform(0.1, 0.5), browLift = random.uniform(0.24, 0.36);
  const float noseDark = random.uniform(0.15, 0.5), noseLength = random.uniform(0.55, 0.7);
  const float mouthRow = random.uniform(0.9, 1.1), mouthHalf = random.uniform(0.16, 0.28);
  const float mouthDark = random.uniform(0.25, 0.6);
  const float light = random.uniform(0, 0.4), lightAngle = random.uniform(0, 6.2831853);
  const float lightU = std::cos(lightAngle), lightW = std::sin(lightAngle);
  const float gain = random.uniform(0.8, 1.15);

  for (std::int32_t r = 0; r < size; ++r)
    for (std::int32_t c = 0; c < size; ++c) {
      const float dx = static_cast<float>(c) - midColumn, dy = static_cast<float>(r) - midRow;
      // Undoes the head's tilt and scale. With no tilt, distance 20 and midColumn 56, column 66
      // gives u = 0.5, the right eye.
      const float u = (cosA * dx + sinA * dy) / distance, w = (-sinA * dx + cosA * dy) / distance;
      // The face is an ellipse in these units, and radius is 1 on its outline.
      const float eu = u / faceWidth, ew = (w - faceCentre) / faceHeight;
      const float radius = std::sqrt(eu * eu + ew * ew);
      const float inside = smoothstep(1.04f, 0.96f, radius);
      float &pixel = pixels[static_cast<std::size_t>(r * size + c)];
      if (inside > 0.0f) {
        float shade = 1.0f;
        if (withFeatures) {
          for (const float side : {-0.5f, 0.5f}) {
            const float du = u - side;
            shade -= socket * bump(du, w + 0.03f, 0.2f, 0.13f);
            shade -= eyeDark * bump(du, w, eyeWidth, 0.045f);
            // A lighter spot towards the outer side of each eye: for the eye at 0.5 it is centred
            // on u = 0.61.
            shade += 0.12f * bump(du - side * 0.22f, w, 0.035f, 0.03f);
            shade -= browDark * bump(du, w + browLift + 0.05f * du * du * 4.0f, 0.17f, 0.04f);
            shade -= 0.12f * bump(u - yaw - side * 0.26f, w - 0.4f, 0.04f, 0.18f);
            shade -= noseDark * bump(u - yaw - side * 0.22f, w - noseLength, 0.045f, 0.03f);
          }
          shade += 0.1f * bump(u - yaw, w - 0.4f, 0.05f, 0.2f);
          shade -= mouthDark * bump(u - yaw, w - mouthRow, mouthHalf, 0.035f);
          shade -= 0.15f * bump(u - yaw, w - mouthRow - 0.03f, mouthHalf * 1.1f, 0.08f);
        }
        // The light is a linear ramp across the face in the drawn direction, neutral at the middle
        // between the eyes.
        shade *= 1.0f + light * (lightU * u + lightW * w) * 0.7f;
        pixel += inside * (skin * shade - pixel);
      }
      if (hair >= 0.0f) {
        // Above the hairline inside a slightly wider outline, and beside the
        // face down to the ears.
        const float outer = smoothstep(1.2f, 1.12f, radius);
        // The u * u term lowers the hairline towards the temples, by 0.35 at u = 1.
        const float top = smoothstep(hairline + 0.06f, hairline - 0.06f, w - 0.35f * u * u);
        const float sides = (1.0f - inside) * smoothstep(0.35f, 0.2f, w);
        // Taking the larger of the two, not their sum, keeps the blend weight at most 1 where they
        // overlap.
        const float amount = outer * (top > sides ? top : sides);
        pixel += amount * (hair - pixel);
      }
      // Gain applies to the background as well. Values may leave 0 to 255 here and in the noise
      // step; faceSampleImage clamps them.
      pixel *= gain;
    }
  const float sigma = random.uniform(0, 7);
  for (float &p : pixels) p += random.normal(sigma);

  FaceSample sample;
  sample.image = faceSampleImage(pixels);
  // The returned eyes miss the drawn ones by about 3 percent of the eye distance, 0.6 pixels at
  // distance 20, so the patches are cut with small errors in place, scale and tilt.
  const float jitter = 0.03f * distance;
  const auto eye = [&](float u, float &row, float &column) {
    // The inverse of the pixel mapping above for w = 0.
    column = midColumn + distance * cosA * u + random.normal(jitter);
    row = midRow + distance * sinA * u + random.normal(jitter);
  };
  eye(-0.5f, sample.r1, sample.c1);
  eye(0.5f, sample.r2, sample.c2);
  return sample;
}
