/*
 * Works out what a window filter must read from its primary image input, once as a region for
 * mapping and once as the image for a tile. Both follow the same rule: with shrink the input is
 * larger than the output by the window less one, otherwise the two have equal resolution.
 */
#include "imaKernelInputRegion.h"

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaXyCoordSpace.h"

namespace ima_kernel_input_region {

const char *const kImaKernelInputRegionFile = "imaKernelInputRegion";

}  // namespace ima_kernel_input_region

using ima_kernel_input_region::kImaKernelInputRegionFile;

DroskSmartPtr<ImaXyRegion> imaKernelInputRegion(ImaOperation &operation, const DroskSmartPtr<ImaXyRegion> &region,
                                                std::int32_t inputIndex, const ImaKernelWindow &window) {
  if (region.isNull()) throw ImaError(4, "NULL region passed to a region mapping", kImaKernelInputRegionFile, __LINE__);
  ImaImageInputCP *input = operation.getPrimaryImageInput();
  if (inputIndex > 0 || input == nullptr)
    throw ImaError(54, "Cannot backward transform region for non-image cp", kImaKernelInputRegionFile, __LINE__);
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  const std::int32_t growX = window.width - 1, growY = window.height - 1;
  // A 5-wide window with shrink turns 100 output samples into 104 input samples; without shrink it
  // stays 100.
  const auto w = static_cast<std::int32_t>(selected.x.samples) + (window.shrink ? growX : 0);
  const auto h = static_cast<std::int32_t>(selected.y.samples) + (window.shrink ? growY : 0);
  const ImaRect out = region->getPixelRect();
  // For a window 5 wide with anchor 2, output pixels 10 to 13 need input 8 to 15; with shrink the
  // origin stays and they need 10 to 17.
  const ImaRect box(window.shrink ? out.x : out.x - window.anchorX, window.shrink ? out.y : out.y - window.anchorY,
                    out.width + growX, out.height + growY);
  // Near an edge the grown box can start below 0 or pass the far side, so it is cut to the input
  // before mapping.
  return operation.mapRegionToInput(region, input, w, h, box.intersect(ImaRect(0, 0, w, h)));
}

Ima2DImage *imaKernelInputImage(ImaOperation &operation, const ImaTileId &id, const ImaKernelWindow &window) {
  Ima2DImage *image = nullptr;
  if (window.shrink) {
    // Column and row stay as they are; only the resolution grows, matching the sizes used in
    // imaKernelInputRegion.
    const ImaTileId widened(id.column, id.row, id.width + window.width - 1, id.height + window.height - 1);
    image = operation.getPrimaryImageInput()->getCoordSpace()->supportsArbitraryResolution()
                ? operation.getMatchingResolutionInput(widened, 0, 0)
                : operation.getMatchingPixelInput(widened, 0, 0);
  } else {
    image = operation.getMatchingResolutionInput(id, 0, 0);
  }
  // Checked after both branches, so callers never receive a null image.
  if (image == nullptr) throw ImaError(600, "Mismatched resolutions", kImaKernelInputRegionFile, __LINE__);
  return image;
}
