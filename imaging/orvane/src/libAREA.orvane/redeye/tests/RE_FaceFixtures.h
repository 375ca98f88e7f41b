// Parameter sets, masks and synthetic pictures for the tests of faces, skin
// regions and their selection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "JImage.h"
#include "RE_Parameters.h"

namespace re_face_fixtures {

// A skin table over L 0..500, S -250..250 and T -250..250 in bins of 50:
// light (L bin 5 and up), reddish (S bin 1 and up) colours are skin.
inline std::string skinTableText() {
  std::string text = "0 500 10\n-250 250 10\n-250 250 10\n";
  for (int k = -5; k <= 5; ++k)
    for (int j = -5; j <= 5; ++j)
      for (int i = 0; i <= 10; ++i) text += "0 0 0 " + std::string(i >= 5 && j >= 1 ? "0.8" : "0") + "\n";
  return text;
}

// Gates wide open, every gated face accepted (training), colour score =
// skin probability.
inline std::unique_ptr<RE_Parameters> faceParameters() {
  auto set = std::make_unique<RE_Parameters>();
  set->MaxValue = 255;
  set->UseMMX = 0;
  set->Training = 1;
  // The histogram segmentation alone unless a test asks for the other.
  set->UseAltSegmentation = 0;
  set->UseBothMaps = 0;
  set->MinAreaFraction = 0.001;
  set->MaxAreaFraction = 0.9;
  set->MinPrescale = 0.0;
  set->MaxPrescale = 1e9;
  set->AimEyeDistance = 30;
  set->FaceWidthEyeDistanceRatio = 2.5;
  set->nJPF[0] = 0.0;
  set->nJPF[1] = 1.0;
  set->MinFaceDiscriminant = 0.5;
  set->EllipseRadius = 1.0;
  set->MaxSkinRegions = 10;
  set->L_scale = set->S_scale = set->T_scale = 8.0;
  set->MinPeakPixels = 5.0;
  set->MaxNoPeaks = 20;
  set->MinNoPixels = 20;
  set->MaxNoRegions = 50;
  set->MaxNoLabels = 5000;
  set->Boundary = 2;
  set->MinMergeFraction = 0.005;
  set->MaxMergeColorDistance = 60.0;
  const std::string text = skinTableText();
  EXPECT_EQ(set->SkinColor.ReadText(text.data(), text.size()), 1) << set->SkinColor.Error();
  return set;
}

// An 8-bit mask of that size, 0 everywhere.
inline std::unique_ptr<JImage8> emptyMask(int width, int height) {
  std::unique_ptr<JImage8> mask(JImage8::create("mask", width, height, 1, 255));
  mask->fill(0);
  return mask;
}

struct Rgb {
  int r, g, b;
};

// Pictures of one background colour with a few saturated specks that widen
// the colour histogram, so the picture's own colours lie inside it; samples
// are scaled from 8 bits to the picture's maximum.
template <class Sample>
std::unique_ptr<JImage<Sample>> picture(int width, int height, Rgb background, int maxValue = 255) {
  std::unique_ptr<JImage<Sample>> image(JImage<Sample>::create("synthetic", width, height, 3, maxValue));
  const auto scale = [maxValue](int v) { return static_cast<Sample>(v * maxValue / 255); };
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      image->at(x, y, 1) = scale(background.r);
      image->at(x, y, 2) = scale(background.g);
      image->at(x, y, 3) = scale(background.b);
    }
  const Rgb specks[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}};
  int x = 1;
  for (const Rgb &c : specks) {
    image->at(x, 1, 1) = scale(c.r);
    image->at(x, 1, 2) = scale(c.g);
    image->at(x, 1, 3) = scale(c.b);
    x += 3;
  }
  return image;
}

// A filled axis-aligned ellipse of that colour; `split` > 0 paints the part
// right of that column in the second colour.
template <class Sample>
void ellipse(JImage<Sample> &image, double cx, double cy, double rx, double ry, Rgb colour, int split = 0,
             Rgb second = {0, 0, 0}) {
  const int maxValue = image.maxValue;
  for (int y = 1; y <= image.height; ++y)
    for (int x = 1; x <= image.width; ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy > 1.0) continue;
      const Rgb &c = split > 0 && x > split ? second : colour;
      image.at(x, y, 1) = static_cast<Sample>(c.r * maxValue / 255);
      image.at(x, y, 2) = static_cast<Sample>(c.g * maxValue / 255);
      image.at(x, y, 3) = static_cast<Sample>(c.b * maxValue / 255);
    }
}

constexpr Rgb kSkin{220, 170, 140};
constexpr Rgb kDarkerSkin{200, 150, 120};
constexpr Rgb kBlue{40, 60, 160};
constexpr Rgb kGrey{100, 100, 100};

// Two skin ellipses on blue: one left of the centre at (60, 80), 22 by 30,
// one right of it at (170, 70), 26 by 34.
template <class Sample>
std::unique_ptr<JImage<Sample>> twoFaces() {
  auto image = picture<Sample>(240, 160, kBlue);
  ellipse(*image, 60, 80, 22, 30, kSkin);
  ellipse(*image, 170, 70, 26, 34, kSkin);
  return image;
}

}  // namespace re_face_fixtures
