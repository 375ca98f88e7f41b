// Draws a synthetic face on a random background: a skin ellipse with hair,
// brows, eyes, nose and mouth shading, of random skin tone, proportions,
// lighting, noise, size and tilt, and returns the eye pair as labelled (the
// true eyes with a little jitter, as a detector would find them). Without
// features it draws the same skin ellipse bare.
#pragma once

#include "FaceRandom.h"
#include "FaceSample.h"

FaceSample drawFace(FaceRandom &random, bool withFeatures = true);
