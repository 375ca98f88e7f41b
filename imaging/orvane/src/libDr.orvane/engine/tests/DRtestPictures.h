#ifndef KORVEL_DR_TEST_PICTURES_H
#define KORVEL_DR_TEST_PICTURES_H

// The synthetic pictures of the front-end tests, shared by the host tests
// and the check of the emulated DLL.

#include "DRtestImage.h"

#include <cstdint>

namespace DRtestPictures {

// Background of the test pictures: a gentle slope in every band.
inline int32_t background(int32_t x, int32_t y, int32_t band) {
  static const int32_t kBase[3] = {1500, 1350, 1200};
  return kBase[band] + 2 * x + y;
}

constexpr int32_t kOrange[3] = {4000, 2000, 300};

// Seven-segment digits, 8 x 15 pixels with strokes of 2.
inline void drawDigit(DRtestImage& image, int32_t digit, int32_t x0, int32_t y0) {
  static const char* kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                      "acdfg",  "acdefg", "abc", "abcdefg", "abcdfg"};
  auto fill = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t yy = y; yy < y + h; ++yy)
      for (int32_t xx = x; xx < x + w; ++xx) image.set(x0 + xx, y0 + yy, kOrange[0], kOrange[1], kOrange[2]);
  };
  for (const char* s = kSegments[digit]; *s; ++s) {
    switch (*s) {
      case 'a': fill(0, 0, 8, 2); break;
      case 'b': fill(6, 0, 2, 8); break;
      case 'c': fill(6, 7, 2, 8); break;
      case 'd': fill(0, 13, 8, 2); break;
      case 'e': fill(0, 7, 2, 8); break;
      case 'f': fill(0, 0, 2, 8); break;
      case 'g': fill(0, 6, 8, 2); break;
    }
  }
}

constexpr int32_t kWidth = 200, kHeight = 120, kDigitTop = 80, kDigitLeft = 100;

// The picture with single orange specks spread over it (a grainy scan), and
// optionally the date "12 25 98" at the lower right.
inline DRtestImage datePicture(bool withDate) {
  DRtestImage image(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) image.set(x, y, background(x, y, 0), background(x, y, 1), background(x, y, 2));
  uint32_t seed = 12345;
  for (int i = 0; i < 200; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int32_t x = static_cast<int32_t>((seed >> 8) % kWidth);
    seed = seed * 1103515245u + 12345u;
    const int32_t y = static_cast<int32_t>((seed >> 8) % kHeight);
    // None right beside the date, where the line fill would take them for
    // the background.
    const bool besideDate = x >= kDigitLeft - 12 && y >= kDigitTop - 12 && y < kDigitTop + 15 + 12;
    if (!withDate || !besideDate) image.set(x, y, kOrange[0], kOrange[1], kOrange[2]);
  }
  if (withDate) {
    const int32_t digits[6] = {1, 2, 2, 5, 9, 8};
    for (int i = 0; i < 6; ++i) drawDigit(image, digits[i], kDigitLeft + i * 16, kDigitTop);
  }
  return image;
}

// Red eyes: two slightly oval red pupils on skin.
constexpr int32_t kSkin[3] = {3000, 2200, 1800};
constexpr int32_t kPupil[3] = {3200, 600, 600};
constexpr int32_t kFaceWidth = 160, kFaceHeight = 120;
constexpr int32_t kEyeY = 60, kLeftEyeX = 50, kRightEyeX = 110;

// A slightly oval pupil, 13 x 11 pixels: no real pupil is a perfect disc.
inline bool inPupil(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  const int32_t dx = x - cx, dy = y - cy;
  return dx * dx * 25 + dy * dy * 36 <= 900;
}

inline bool inAnyPupil(int32_t x, int32_t y) { return inPupil(x, y, kLeftEyeX, kEyeY) || inPupil(x, y, kRightEyeX, kEyeY); }

inline DRtestImage face(bool withEyes) {
  DRtestImage image(kFaceWidth, kFaceHeight);
  for (int32_t y = 0; y < kFaceHeight; ++y)
    for (int32_t x = 0; x < kFaceWidth; ++x) {
      const int32_t* c = withEyes && inAnyPupil(x, y) ? kPupil : kSkin;
      image.set(x, y, c[0], c[1], c[2]);
    }
  return image;
}

// The picture enlarged by pixel replication or reduced by taking every
// factor-th pixel.
inline DRtestImage scaled(const DRtestImage& image, int32_t up, int32_t down) {
  DRtestImage out(image.width * up / down, image.height * up / down);
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) {
      const int32_t sx = x * down / up, sy = y * down / up;
      out.set(x, y, image.at(sx, sy, 0), image.at(sx, sy, 1), image.at(sx, sy, 2));
    }
  return out;
}

} // namespace DRtestPictures

#endif
