// Synthetic colour pictures for training and checking the red-eye detector:
// portraits with known eye positions (skin ellipses of several tones, sizes
// and tilts, eyes with irises and pupils, red and glinting or dark), and
// pictures of red objects with no face. 12-bit samples in three planes.
#pragma once

#include <memory>
#include <vector>

#include "JImage.h"
#include "RedeyeRandom.h"

struct RedeyeFace {
  double centerX = 0.0, centerY = 0.0;  // between the eyes, 0-based picture pixels
  double eyeDistance = 60.0;            // pixels
  double tilt = 0.0;                    // radians, clockwise on screen
  int tone = 0;                         // 0 light to 5 dark
  bool redEyes = true;
  int blotches = 0;  // red spots on cheeks, forehead and chin
  // Distractors that look like a pair of eyes to a detector: a red spot
  // beside each eye (mirrored, outside or towards the nose), red earrings
  // with a glint, and red objects next to the face.
  bool eyeSideSpots = false;
  bool earrings = false;
  int redNearby = 0;
};

// 0-based picture positions of both pupils' centres (left is the one at
// the smaller column of an untilted face), the eye distance and whether
// the pupils are red.
struct RedeyeEyes {
  double leftX, leftY, rightX, rightY;
  double eyeDistance;
  bool red;
};

// The faces drawn over a smooth non-skin background; `truth` gets one entry
// per face.
std::unique_ptr<JImage16> renderPortrait(int width, int height, const std::vector<RedeyeFace> &faces,
                                         RedeyeRandom &random, std::vector<RedeyeEyes> *truth);
// Red discs and blobs of red-eye colour over a background of skin-like and
// other colours, with no face.
std::unique_ptr<JImage16> renderRedObjects(int width, int height, RedeyeRandom &random);
// A skin-coloured cloth printed with red dots, some in pairs the size of
// eyes, over the background: red on skin with no face.
std::unique_ptr<JImage16> renderRedSkinTexture(int width, int height, RedeyeRandom &random);
// A face placement for a picture of that size: one face of random size,
// tilt and tone, somewhere it fits.
RedeyeFace randomFace(int width, int height, RedeyeRandom &random, bool redEyes);
