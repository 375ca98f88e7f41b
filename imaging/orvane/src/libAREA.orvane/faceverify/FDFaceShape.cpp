/*
 * Builds the fixed face contours once and derives the landmark count from them, so the two can't
 * disagree.
 */
#include "FDFaceShape.h"

#include <algorithm>

const FDFaceShape &FDFaceShape::instance() {
  static const FDFaceShape shape;
  return shape;
}

FDFaceShape::FDFaceShape() {
  contours = {
      {0},
      {3, 4, 5, 6, 7, 8, 9, 10, 3},
      {9, 11, 5, 12, 9},
      {1},
      {13, 14, 15, 16, 17, 18, 19, 20, 13},
      {19, 21, 15, 22, 19},
      {23, 24, 25, 26, 27, 28, 29, 30, 23},
      {23, 31, 32, 33, 27},
      {23, 36, 35, 34, 27},
      {23, 24, 25, 26, 27, 33, 32, 31, 23},
      {23, 30, 29, 28, 27, 34, 35, 36, 23},
      {2},
      {37, 38, 39},
      {40, 41, 42, 43, 44, 45, 46, 47, 40},
      {48, 49, 50, 51, 52, 53, 54, 55, 48},
      {},
  };
  // The last contour runs from 56 to 81 and closes on 56 again, 27 entries in all.
  for (std::int32_t n = 56; n <= 81; ++n) contours.back().push_back(n);
  contours.back().push_back(56);
  // The largest number is 81, which gives 82 landmarks.
  for (const auto &contour : contours)
    for (std::int32_t n : contour) landmarks = std::max(landmarks, n + 1);
}
