// A copy of a coordinate space with the resolution of that pixel size
// selected (ImaError 407 or 409 when the space refuses it).
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaXyCoordSpace.h"

ConstDroskSmartPtr<ImaXyCoordSpace> spaceAtPixels(const ImaXyCoordSpace &space, std::uint32_t width,
                                                  std::uint32_t height);
// The same at the largest resolution the space offers.
ConstDroskSmartPtr<ImaXyCoordSpace> spaceAtLargestResolution(const ImaXyCoordSpace &space);
