#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "IemTPlane.h"
#include "JImage.h"

// Synthetic pictures and planes for the iris tests.
namespace IrisTestPictures {

// A plane filled with one value.
inline IemTPlane<std::int16_t> filledPlane(std::int32_t rows, std::int32_t cols, std::int16_t value) {
  IemTPlane<std::int16_t> plane(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) plane.getRow(r)[c] = value;
  return plane;
}

// Direction plane holding the rim of a dark disk of radius r at (cx, cy):
// each rim pixel carries its radial direction index.
inline IemTPlane<std::int16_t> rimPlane(std::int32_t rows, std::int32_t cols, double cx, double cy, double r) {
  IemTPlane<std::int16_t> plane = filledPlane(rows, cols, -1);
  for (std::int32_t y = 0; y < rows; ++y)
    for (std::int32_t x = 0; x < cols; ++x) {
      const double dx = x - cx, dy = y - cy;
      if (std::fabs(std::sqrt(dx * dx + dy * dy) - r) <= 0.5)
        plane.getRow(y)[x] = static_cast<std::int16_t>(100.0 * (std::atan2(dx, -dy) + 3.14159265358979323846));
    }
  return plane;
}

// Colours of skin, iris and pupil at 8 bits.
struct EyeColours {
  double skin[3], iris[3], pupil[3];
};
inline constexpr EyeColours kDarkEye{{200, 150, 130}, {90, 110, 60}, {25, 20, 20}};
// A flash photograph's red pupil.
inline constexpr EyeColours kRedEye{{200, 150, 130}, {90, 110, 60}, {190, 40, 40}};

// A three-plane picture of skin around an eye at 0-based (cx, cy): a
// pupil of radius pupil inside an iris of radius iris, both antialiased
// over one pixel so the edges are smooth. maxValue 255 * scale.
template <class T>
std::unique_ptr<JImage<T>> eyePicture(std::int32_t width, std::int32_t height, double cx, double cy, double pupil,
                                      double iris, std::int32_t scale = 1, const EyeColours &colours = kDarkEye) {
  std::unique_ptr<JImage<T>> image(JImage<T>::create("eye", width, height, 3, 255 * scale));
  const double *skin = colours.skin, *irisColour = colours.iris, *pupilColour = colours.pupil;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      const double inIris = std::fmin(1.0, std::fmax(0.0, iris + 0.5 - d));
      const double inPupil = std::fmin(1.0, std::fmax(0.0, pupil + 0.5 - d));
      for (int p = 0; p < 3; ++p) {
        const double v = skin[p] * (1 - inIris) + (irisColour[p] * (1 - inPupil) + pupilColour[p] * inPupil) * inIris;
        image->at(x + 1, y + 1, p + 1) = static_cast<T>(std::lround(v * scale));
      }
    }
  return image;
}

// Paints a second eye into the picture.
template <class T>
void addEye(JImage<T> &image, double cx, double cy, double pupil, double iris, std::int32_t scale = 1,
            const EyeColours &colours = kDarkEye) {
  std::unique_ptr<JImage<T>> eye = eyePicture<T>(image.width, image.height, cx, cy, pupil, iris, scale, colours);
  for (std::int32_t y = 1; y <= image.height; ++y)
    for (std::int32_t x = 1; x <= image.width; ++x)
      if (std::hypot(x - 1 - cx, y - 1 - cy) <= iris + 1.5)
        for (int p = 1; p <= 3; ++p) image.at(x, y, p) = eye->at(x, y, p);
}

}  // namespace IrisTestPictures
