// The resolution of a coordinate space that gives an image of so many
// pixels: an entry of exactly that size, else an entry fixed along one
// axis and free along the other, completed by the space, else a free entry
// completed along both axes. ImaError 127 when the space has none of them.
#pragma once

#include <cstdint>

#include "ImaXyCoordSpace.h"

ImaXyCoordSpace::Resolution pixelResolutionOf(const ImaXyCoordSpace &space, std::int32_t width, std::int32_t height);

// Both halves of the resolution completed by the space.
ImaXyCoordSpace::Resolution specifyXY(const ImaXyCoordSpace &space, const ImaXyCoordSpace::Resolution &resolution);
