/*
 * Compares the engine's finds with the drawn eyes, using limits that scale with the eye distance.
 */
#include "redeyeTruth.h"

#include <cmath>

int redeyePupilAt(const RE_Candidate &candidate, const RedeyeEyes &eyes) {
  return redeyePupilAt(candidate.center[0], candidate.center[1], eyes);
}

int redeyePupilAt(double cx, double cy, const RedeyeEyes &eyes) {
  // 0.3 is below half the eye distance, so the two circles cannot overlap: at 40 pixels each has a
  // radius of 12.
  const auto near = [&](double x, double y) { return std::hypot(cx - x, cy - y) < 0.3 * eyes.eyeDistance; };
  if (near(eyes.leftX, eyes.leftY)) return 1;
  if (near(eyes.rightX, eyes.rightY)) return 2;
  return 0;
}

bool redeyeBoxesFace(const Face &face, const RedeyeEyes &eyes) {
  // The box is in 1-based picture pixels.
  const double cx = (eyes.leftX + eyes.rightX) / 2 + 1, cy = (eyes.leftY + eyes.rightY) / 2 + 1;
  return cx >= face.left && cx <= face.right && cy >= face.top && cy <= face.bottom &&
         face.right - face.left < 4.0 * eyes.eyeDistance && face.bottom - face.top < 5.0 * eyes.eyeDistance;
}
