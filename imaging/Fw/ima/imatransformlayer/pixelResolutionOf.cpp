/*
 * Goes through the space's resolutions once, returning at an exact pixel match and otherwise
 * noting the partly and wholly free entries, which are used only after the loop, so an exact entry
 * wins wherever it stands. The space then specifies the open axis from a bare pixel count.
 */
#include "pixelResolutionOf.h"

#include <string>

#include "ImaError.h"

namespace pixel_resolution_of {

ImaResolution pixels(std::int32_t count) { return ImaResolution(0, 0, static_cast<std::uint32_t>(count)); }

}  // namespace pixel_resolution_of

ImaXyCoordSpace::Resolution specifyXY(const ImaXyCoordSpace &space, const ImaXyCoordSpace::Resolution &resolution) {
  return ImaXyCoordSpace::Resolution{space.specifyX(resolution.x), space.specifyY(resolution.y)};
}

ImaXyCoordSpace::Resolution pixelResolutionOf(const ImaXyCoordSpace &space, std::int32_t width, std::int32_t height) {
  using pixel_resolution_of::pixels;
  const std::uint32_t count = space.numResolutions();
  // The count is one past the last index, so it can mark that no entry was found.
  const std::uint32_t none = count;
  std::uint32_t freeWidth = none;
  std::uint32_t freeHeight = none;
  bool freeBoth = false;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t w = 0, h = 0;
    space.getResolutionPixels(k, w, h);
    const auto x = static_cast<std::int32_t>(w);
    const auto y = static_cast<std::int32_t>(h);
    if (x == width && y == height) return space.getResolution(k);
    // A size of 0 marks a free axis. With 640 by 480 wanted, (0,480) is noted here and (640,0) by
    // the next test; a later match replaces an earlier one.
    if (x == 0 && y == height) freeWidth = k;
    if (x == width && y == 0) freeHeight = k;
    if (x == 0 && y == 0) freeBoth = true;
  }
  // When both kinds were found, the entry with free width is taken.
  if (freeWidth != none) {
    ImaXyCoordSpace::Resolution found = space.getResolution(freeWidth);
    found.x = space.specifyX(pixels(width));
    return found;
  }
  if (freeHeight != none) {
    ImaXyCoordSpace::Resolution found = space.getResolution(freeHeight);
    found.y = space.specifyY(pixels(height));
    return found;
  }
  if (freeBoth) return specifyXY(space, ImaXyCoordSpace::Resolution{pixels(width), pixels(height)});
  std::string text = "Could not find pixel resolution " + std::to_string(width) + "," + std::to_string(height) +
                     " in input:";
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t w = 0, h = 0;
    space.getResolutionPixels(k, w, h);
    text += " (" + std::to_string(static_cast<std::int32_t>(w)) + "," + std::to_string(static_cast<std::int32_t>(h)) +
            ")";
  }
  throw ImaError(127, text, "ImaTransform", __LINE__);
}
