/*
 * Selecting a resolution changes a space, so it is done on a clone and the caller's space stays as
 * it was; the largest size goes the same way.
 */
#include "spaceAtPixels.h"

ConstDroskSmartPtr<ImaXyCoordSpace> spaceAtPixels(const ImaXyCoordSpace &space, std::uint32_t width,
                                                  std::uint32_t height) {
  const DroskSmartPtr<ImaXyCoordSpace> copy(space.cloneXy());
  copy->selectResolutionByPixels(width, height);
  return ConstDroskSmartPtr<ImaXyCoordSpace>(copy.get());
}

ConstDroskSmartPtr<ImaXyCoordSpace> spaceAtLargestResolution(const ImaXyCoordSpace &space) {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  space.getMaxResolution(width, height);
  return spaceAtPixels(space, width, height);
}
