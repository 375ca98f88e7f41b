/*
 * Picks one of three kinds of non-face by a random draw and returns its picture with an eye pair.
 * Bare skin keeps the pair drawFace gives it, a full face has its pair displaced by misalign, and
 * a texture gets a fresh pair near the canvas middle.
 */
#include "drawNonFace.h"

#include <cmath>
#include <vector>

#include "drawFace.h"
#include "drawTexture.h"

namespace draw_non_face {

// Moves, scales or turns an eye pair far enough that the cut misses the
// face's own eyes.
void misalign(FaceRandom &random, FaceSample &sample) {
  // The pair is handled as a midpoint and a half vector, so each case changes one of them and the
  // ends are rebuilt below.
  float midRow = (sample.r1 + sample.r2) / 2, midColumn = (sample.c1 + sample.c2) / 2;
  float halfRow = (sample.r2 - sample.r1) / 2, halfColumn = (sample.c2 - sample.c1) / 2;
  // Full eye distance: eyes at (50,40) and (50,60) give 20, so the move in case 0 is 12 to 30
  // pixels.
  const float distance = 2.0f * std::sqrt(halfRow * halfRow + halfColumn * halfColumn);
  switch (random.below(3)) {
    case 0: {
      const float direction = random.uniform(0, 6.2831853), shift = distance * random.uniform(0.6, 1.5);
      midRow += shift * std::sin(direction);
      midColumn += shift * std::cos(direction);
      break;
    }
    case 1: {
      const float scale = random.chance(0.5) ? random.uniform(1.8, 3.0) : random.uniform(0.3, 0.55);
      halfRow *= scale;
      halfColumn *= scale;
      break;
    }
    default: {
      const float turn = random.uniform(0.9, 3.1416) * (random.chance(0.5) ? 1.0f : -1.0f);
      // Both old halves are copied first, as the second formula still needs the unturned row.
      const float row = halfRow, column = halfColumn;
      halfRow = row * std::cos(turn) + column * std::sin(turn);
      halfColumn = -row * std::sin(turn) + column * std::cos(turn);
      break;
    }
  }
  sample.r1 = midRow - halfRow;
  sample.c1 = midColumn - halfColumn;
  sample.r2 = midRow + halfRow;
  sample.c2 = midColumn + halfColumn;
}

}  // namespace draw_non_face

FaceSample drawNonFace(FaceRandom &random) {
  const std::int32_t kind = random.below(3);
  if (kind == 1) return drawFace(random, false);
  if (kind == 2) {
    FaceSample sample = drawFace(random, true);
    draw_non_face::misalign(random, sample);
    return sample;
  }
  std::vector<float> pixels;
  drawTexture(random, pixels, FaceSample::kCanvas);
  FaceSample sample;
  sample.image = faceSampleImage(pixels);
  // The tilt stays within about 17 degrees, so the cosine is positive and c1 stays left of c2.
  const float distance = random.uniform(12, 30), angle = random.uniform(-0.3, 0.3);
  const float midRow = 56.0f + random.uniform(-10, 10), midColumn = 56.0f + random.uniform(-10, 10);
  const float halfRow = 0.5f * distance * std::sin(angle), halfColumn = 0.5f * distance * std::cos(angle);
  sample.r1 = midRow - halfRow;
  sample.c1 = midColumn - halfColumn;
  sample.r2 = midRow + halfRow;
  sample.c2 = midColumn + halfColumn;
  return sample;
}
