/*
 * Paints pictures in floating-point RGB, from the back forward, and turns them into 12-bit samples
 * with noise only at the end. Each public renderer starts with the gradient background, adds
 * faces, red discs or dotted cloth, and hands the canvas to the conversion, which may give null.
 * Shapes are tested per pixel and blended through soft edges. The caller's random generator runs
 * through all steps, so adding, removing or reordering a draw changes what follows from the same
 * seed.
 */
#include "redeyePortrait.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace redeye_portrait {

// Skin RGB from light to dark in 8-bit units. A change in the number of rows also needs the clamp
// in drawFace and the factors of 6 in the random picks changed.
constexpr double kTones[6][3] = {{236, 196, 172}, {224, 172, 140}, {198, 146, 112},
                                 {172, 120, 88},  {138, 94, 66},   {104, 70, 50}};

double bump(double du, double dw, double su, double sw) {
  const double q = (du / su) * (du / su) + (dw / sw) * (dw / sw);
  return q > 24.0 ? 0.0 : std::exp(-0.5 * q);
}

double smoothstep(double edge0, double edge1, double x) {
  double t = (x - edge0) / (edge1 - edge0);
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

struct Canvas {
  int width, height;
  std::vector<double> rgb;  // 8-bit units, interleaved
  // There is no bounds check, so callers clip their loops to the canvas. The cast comes first so
  // that the index is computed in std::size_t, not int.
  double *at(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

void mix(double *pixel, const double *colour, double amount) {
  for (int k = 0; k < 3; ++k) pixel[k] += amount * (colour[k] - pixel[k]);
}

// A smooth two-colour gradient of blues, greens and greys.
Canvas background(int width, int height, RedeyeRandom &random) {
  Canvas canvas{width, height, std::vector<double>(static_cast<std::size_t>(width) * height * 3)};
  const double a[3] = {random.between(40, 110), random.between(70, 150), random.between(110, 200)};
  const double b[3] = {random.between(60, 120), random.between(90, 160), random.between(60, 140)};
  const double angle = random.between(0, 6.283185307179586);
  const double ca = std::cos(angle), sa = std::sin(angle);
  // Length of the picture's projection on the gradient direction, so that t covers 0 to 1 across
  // the picture: at angle 0 the span is the width and column 0 gets t = 0.
  const double span = std::abs(ca) * width + std::abs(sa) * height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double t = std::clamp(0.5 + ((x - width / 2.0) * ca + (y - height / 2.0) * sa) / span, 0.0, 1.0);
      double *p = canvas.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = a[k] + t * (b[k] - a[k]);
    }
  return canvas;
}

// Works in face units: u runs along the eye line and w down the face, both divided by the eye
// distance, so the pupils sit at u = -0.5 and 0.5, w = 0. The layers must keep their order, hair,
// outside objects, skin, lips, spots, eyes, since a later one covers an earlier one.
void drawFace(Canvas &canvas, const RedeyeFace &face, RedeyeRandom &random, std::vector<RedeyeEyes> *truth) {
  const double D = face.eyeDistance;
  const double ca = std::cos(face.tilt), sa = std::sin(face.tilt);
  const double *tone = kTones[std::clamp(face.tone, 0, 5)];
  const double gain = random.between(0.8, 1.05);
  const double faceWidth = random.between(1.0, 1.12), faceHeight = random.between(1.3, 1.45);
  const double faceCentre = random.between(0.35, 0.45);
  const double hairColour[3] = {random.between(20, 90), random.between(15, 60), random.between(10, 40)};
  const double iris[3] = {random.between(60, 110), random.between(35, 70), random.between(20, 45)};
  const double pupilRed[3] = {random.between(170, 235), random.between(20, 50), random.between(20, 45)};
  const double pupilDark[3] = {25, 20, 20};
  double white[3];
  for (int k = 0; k < 3; ++k) white[k] = 0.5 * (tone[k] * gain + 200.0);
  const double lips[3] = {tone[0] * 0.8, tone[1] * 0.5, tone[2] * 0.5};
  const double pupilRadius = random.between(0.065, 0.09), irisRadius = 0.11;
  const double glint[3] = {250, 250, 250};
  const double lightU = random.between(-0.3, 0.3), lightW = random.between(-0.3, 0.1);
  // Red spots away from the eyes, in face units.
  std::vector<std::array<double, 3>> spots;
  for (int i = 0; i < face.blotches; ++i) {
    const double u = random.between(-0.8, 0.8), w = random.between(-0.5, 1.2);
    // Heights near the eye line are dropped so that no blotch lands on an eye; the blotches
    // setting is thus an upper limit on the spots drawn.
    if (std::abs(w) < 0.25) continue;
    spots.push_back({u, w, random.between(0.05, 0.09)});
  }
  // Mirrored spots beside the eyes, outside or towards the nose; earrings
  // below the ears; red objects around the face (face units).
  if (face.eyeSideSpots) {
    // 0.33 puts the spots at u = -0.83 and 0.83, past the outer eye corners at 0.75; -0.3 puts
    // them at -0.2 and 0.2, on the nose side.
    const double offset = random.uniform() < 0.5 ? 0.33 : -0.3, w = random.between(-0.1, 0.1);
    const double size = random.between(0.05, 0.08);
    for (const double side : {-0.5, 0.5}) spots.push_back({side * (1.0 + 2.0 * offset), w, size});
  }
  std::vector<std::array<double, 3>> outside;
  if (face.earrings) {
    const double w = random.between(0.35, 0.6), size = random.between(0.05, 0.09);
    for (const double side : {-1.0, 1.0}) outside.push_back({side * (faceWidth + 0.08), w, size});
  }
  for (int i = 0; i < face.redNearby; ++i) {
    const double angle = random.between(0.0, 6.283185307179586), distance = random.between(1.25, 1.8);
    outside.push_back({distance * std::cos(angle), faceCentre + distance * std::sin(angle), random.between(0.06, 0.2)});
  }
  // Half-size of the box visited. The bottom gets 2.2 because the face ellipse is centred below
  // the eyes: an upright chin ends at most at 0.45 + 1.03 * 1.45, about 1.94.
  const double reach = 2.0 * D;
  const int x0 = std::max(0, static_cast<int>(face.centerX - reach)), x1 = std::min(canvas.width - 1, static_cast<int>(face.centerX + reach));
  const int y0 = std::max(0, static_cast<int>(face.centerY - reach)), y1 = std::min(canvas.height - 1, static_cast<int>(face.centerY + 2.2 * D));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double dx = x - face.centerX, dy = y - face.centerY;
      const double u = (ca * dx + sa * dy) / D, w = (-sa * dx + ca * dy) / D;
      const double eu = u / faceWidth, ew = (w - faceCentre) / faceHeight;
      const double radius = std::sqrt(eu * eu + ew * ew);
      double *p = canvas.at(x, y);
      // Hair above the hairline within a wider outline.
      const double outer = smoothstep(1.15, 1.08, radius);
      // The u * u term bends the hairline down at the temples: hair is full above w = -0.62 in the
      // middle, but already above w = -0.27 at u = 1.
      const double top = smoothstep(-0.5, -0.62, w - 0.35 * u * u);
      mix(p, hairColour, outer * top);
      for (const auto &object : outside) {
        const double d = std::hypot(u - object[0], w - object[1]);
        if (d < object[2]) mix(p, pupilRed, smoothstep(object[2], 0.8 * object[2], d));
        if (std::hypot(u - object[0] + 0.25 * object[2], w - object[1] + 0.25 * object[2]) < 0.2 * object[2])
          mix(p, glint, 1.0);
      }
      // Share of skin in this pixel. What the hair covers is taken off, or the face would paint
      // over it.
      const double inside = smoothstep(1.03, 0.97, radius) * (1.0 - top);
      if (inside <= 0.0) continue;
      double shade = (1.0 - 0.25 * radius * radius) * (1.0 + 0.4 * (lightU * u + lightW * w));
      for (const double side : {-0.5, 0.5}) {
        const double du = u - side;
        // Sockets, brows and nostrils lower the shade instead of painting a colour, so they keep
        // the hue of the skin tone.
        shade -= 0.18 * bump(du, w + 0.03, 0.2, 0.13);
        shade -= 0.45 * bump(du, w + 0.3 + 0.2 * du * du, 0.17, 0.035);
        shade -= 0.3 * bump(u - side * 0.22, w - 0.62, 0.045, 0.03);
      }
      double colour[3];
      for (int k = 0; k < 3; ++k) colour[k] = tone[k] * gain * std::max(0.1, shade);
      mix(p, colour, inside);
      mix(p, lips, inside * 0.8 * bump(u, w - 1.0, 0.22, 0.04));
      for (const auto &spot : spots)
        if (std::hypot(u - spot[0], w - spot[1]) < spot[2]) mix(p, pupilRed, inside);
      for (const double side : {-0.5, 0.5}) {
        const double du = u - side;
        // The eye opening, a lens between two arcs; the iris, the pupil and
        // the flash's glint.
        const double half = 0.11 * std::max(0.0, 1.0 - (du / 0.25) * (du / 0.25));
        // The lens is 0.11 high to each side of its axis in the middle and closes at du = 0.25; at
        // 0.125 it is 0.0825. The iris, with a radius of 0.11, just fits inside.
        if (std::abs(du) > 0.25 || std::abs(w) > half) continue;
        mix(p, white, inside);
        const double r = std::hypot(du, w);
        if (r < irisRadius) mix(p, iris, inside);
        // Full colour in the centre and 0.7 of it at the rim, where the iris shows through.
        if (r < pupilRadius) mix(p, face.redEyes ? pupilRed : pupilDark, inside * (1.0 - 0.3 * r / pupilRadius));
        if (std::hypot(du + 0.02, w + 0.02) < 0.018) mix(p, glint, inside);
      }
    }
  if (truth != nullptr)
    truth->push_back({face.centerX - 0.5 * D * ca, face.centerY - 0.5 * D * sa, face.centerX + 0.5 * D * ca,
                      face.centerY + 0.5 * D * sa, D, face.redEyes});
}

// Scales 8-bit units to 0..4095 and shifts to the 1-based columns, rows and planes of JImage16:
// 100 without noise becomes 1606. A picture that cannot be created comes back as null.
std::unique_ptr<JImage16> toPicture(const Canvas &canvas, RedeyeRandom &random) {
  std::unique_ptr<JImage16> picture(JImage16::create("portrait", canvas.width, canvas.height, 3, 4095));
  if (picture == nullptr) return picture;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const double *p = &canvas.rgb[(static_cast<std::size_t>(y) * canvas.width + x) * 3];
      // One noise value serves all three channels, so brightness varies while the differences
      // between channels stay, apart from rounding and clamping.
      const double noise = random.between(-3, 3);
      for (int k = 0; k < 3; ++k)
        picture->at(x + 1, y + 1, k + 1) =
            static_cast<std::int16_t>(std::clamp(std::round((p[k] + noise) * 4095.0 / 255.0), 0.0, 4095.0));
    }
  return picture;
}

}  // namespace redeye_portrait

// Faces are painted in list order, so a later one covers an earlier one where they overlap.
// Entries are appended to truth, which may be null, and they stay there even when the picture
// returned is null.
std::unique_ptr<JImage16> renderPortrait(int width, int height, const std::vector<RedeyeFace> &faces,
                                         RedeyeRandom &random, std::vector<RedeyeEyes> *truth) {
  namespace rp = redeye_portrait;
  rp::Canvas canvas = rp::background(width, height, random);
  for (const RedeyeFace &face : faces) rp::drawFace(canvas, face, random, truth);
  return rp::toPicture(canvas, random);
}

std::unique_ptr<JImage16> renderRedObjects(int width, int height, RedeyeRandom &random) {
  namespace rp = redeye_portrait;
  rp::Canvas canvas = rp::background(width, height, random);
  const int objects = 3 + static_cast<int>(random.uniform() * 5);
  for (int i = 0; i < objects; ++i) {
    const double cx = random.between(0, width), cy = random.between(0, height);
    const double r = random.between(4, 0.08 * std::min(width, height));
    const bool warm = random.uniform() < 0.5;
    const double colour[3] = {random.between(150, 240), random.between(20, 60), random.between(20, 60)};
    const double skin[3] = {random.between(180, 230), random.between(120, 170), random.between(90, 140)};
    // The box reaches 3 radii to leave room for the ring, and is clipped because a disc centred
    // near an edge hangs over it.
    for (int y = std::max(0, static_cast<int>(cy - 3 * r)); y < std::min(height, static_cast<int>(cy + 3 * r)); ++y)
      for (int x = std::max(0, static_cast<int>(cx - 3 * r)); x < std::min(width, static_cast<int>(cx + 3 * r)); ++x) {
        const double d = std::hypot(x - cx, y - cy);
        // A warm ring (skin-like) around some of the red discs.
        if (warm && d < 3 * r) rp::mix(canvas.at(x, y), skin, rp::smoothstep(3 * r, 2.8 * r, d));
        if (d < r) rp::mix(canvas.at(x, y), colour, rp::smoothstep(r, 0.8 * r, d));
      }
  }
  return rp::toPicture(canvas, random);
}

std::unique_ptr<JImage16> renderRedSkinTexture(int width, int height, RedeyeRandom &random) {
  namespace rp = redeye_portrait;
  rp::Canvas canvas = rp::background(width, height, random);
  const double *tone = rp::kTones[static_cast<int>(random.uniform() * 6)];
  const double red[3] = {random.between(170, 235), random.between(20, 50), random.between(20, 45)};
  const double x0 = random.between(0, 0.3 * width), y0 = random.between(0, 0.3 * height);
  const double x1 = random.between(0.6 * width, width), y1 = random.between(0.6 * height, height);
  const double spacing = random.between(0.06, 0.14) * std::min(width, height);
  const double separation = random.between(0.3, 0.6) * spacing, radius = random.between(0.05, 0.1) * spacing;
  const bool paired = random.uniform() < 0.7;
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
      double *p = canvas.at(x, y);
      const double shade = 0.85 + 0.15 * std::sin(x * 0.05) * std::cos(y * 0.04);
      const double skin[3] = {tone[0] * shade, tone[1] * shade, tone[2] * shade};
      rp::mix(p, skin, 1.0);
      // The dot pattern: one dot per cell, or two side by side.
      const double cx = std::fmod(x - x0, spacing) - 0.5 * spacing, cy = std::fmod(y - y0, spacing) - 0.5 * spacing;
      const double d = paired ? std::min(std::hypot(cx - 0.5 * separation, cy), std::hypot(cx + 0.5 * separation, cy))
                              : std::hypot(cx, cy);
      if (d < radius) rp::mix(p, red, rp::smoothstep(radius, 0.7 * radius, d));
    }
  return rp::toPicture(canvas, random);
}

// The position ranges stay valid for any picture size: the eye distance is at most 0.18 of the
// shorter side, so the margins take less than 0.47 of the width and 0.53 of the height. A shorter
// side of 600 gives eye distances of 64.8 to 108 pixels.
RedeyeFace randomFace(int width, int height, RedeyeRandom &random, bool redEyes) {
  RedeyeFace face;
  face.eyeDistance = random.between(0.09, 0.15) * std::min(width, height) * 1.2;
  face.tilt = random.between(-0.15, 0.15);
  face.tone = static_cast<int>(random.uniform() * 6);
  face.centerX = random.between(1.3 * face.eyeDistance, width - 1.3 * face.eyeDistance);
  face.centerY = random.between(1.0 * face.eyeDistance, height - 1.9 * face.eyeDistance);
  face.redEyes = redEyes;
  return face;
}
