// Draws a picture that is no face at the eye pair it returns: a texture
// cut at a random pair, bare skin cut at its would-be eyes, or a face cut
// around a pair well off its eyes (moved, scaled or turned).
#pragma once

#include "FaceRandom.h"
#include "FaceSample.h"

FaceSample drawNonFace(FaceRandom &random);
