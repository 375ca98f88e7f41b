// Fills a square canvas with a random texture: smooth noise, ripples,
// blobs and edges over a level; backgrounds of faces and non-faces alike.
#pragma once

#include <cstdint>
#include <vector>

#include "FaceRandom.h"

void drawTexture(FaceRandom &random, std::vector<float> &pixels, std::int32_t size);
