#include "eyeTemplateImage.h"

#include <algorithm>
#include <cmath>

#include "JTIFF.h"

namespace eye_template_image {

struct Rgb {
  double r, g, b;
};

// Colours in 12-bit code values.
constexpr Rgb kSkin = {3000, 2250, 1800};
constexpr Rgb kBrow = {1300, 950, 750};
constexpr Rgb kSclera = {3500, 3450, 3350};
constexpr Rgb kIris = {1500, 1050, 650};
constexpr Rgb kPupil = {250, 220, 210};

Rgb mix(const Rgb &a, const Rgb &b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A soft edge one pixel wide: 1 inside, 0 outside.
double inside(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

Rgb eye(double x, double y, double cx, double cy, Rgb colour) {
  // Eye opening (an ellipse 15 by 7), iris radius 6, pupil radius 2.5, the
  // upper lid shading the top of the opening, a brow above.
  const double ex = (x - cx) / 15.0, ey = (y - cy) / 7.0;
  const double opening = (std::sqrt(ex * ex + ey * ey) - 1.0) * 7.0;
  const double brow = std::hypot((x - cx) / 16.0, (y - (cy - 11)) / 2.5) - 1.0;
  colour = mix(colour, kBrow, inside(brow * 2.5));
  Rgb white = mix(kSclera, kSkin, std::max(0.0, (cy - 3 - y) / 8.0));
  const double r = std::hypot(x - cx, y - cy);
  white = mix(white, kIris, inside(r - 6.0));
  white = mix(white, kPupil, inside(r - 2.5));
  return mix(colour, white, inside(opening));
}

}  // namespace eye_template_image

EyeTemplateImage renderEyeTemplate() {
  namespace et = eye_template_image;
  EyeTemplateImage image;
  const double cx = EyeTemplateImage::kWidth / 2.0, cy = 22.0;
  // The middle of the face, half an eye distance to the right.
  const double nose = cx + EyeTemplateImage::kEyeDistance / 2.0;
  for (int y = 0; y < EyeTemplateImage::kHeight; ++y)
    for (int x = 0; x < EyeTemplateImage::kWidth; ++x) {
      // Skin lit from above, the side of the nose a little darker.
      const double shade = 1.0 - 0.004 * y - 0.08 * std::exp(-std::pow((x + 0.5 - nose + 6.0) / 5.0, 2));
      et::Rgb c = {et::kSkin.r * shade, et::kSkin.g * shade, et::kSkin.b * shade};
      c = et::eye(x + 0.5, y + 0.5, cx, cy, c);
      for (double v : {c.r, c.g, c.b})
        image.samples.push_back(static_cast<std::uint16_t>(std::clamp(std::round(v), 0.0, 4095.0)));
    }
  return image;
}

bool writeEyeTemplate(const EyeTemplateImage &image, const std::string &path) {
  std::vector<unsigned char> bytes;
  for (std::uint16_t v : image.samples) {
    bytes.push_back(static_cast<unsigned char>(v >> 8));
    bytes.push_back(static_cast<unsigned char>(v & 0xFF));
  }
  JTIFF out;
  out.byteOrder = 'M';
  out.imageWidth = EyeTemplateImage::kWidth;
  out.imageLength = EyeTemplateImage::kHeight;
  out.bitsPerSample = 16;
  out.samplesPerPixel = 3;
  out.maxSampleValue = EyeTemplateImage::kMaxValue;
  const bool written = out.openWrite(path.c_str()) && out.writeTags() && out.writeData(bytes.data(), bytes.size());
  out.close();
  return written;
}
