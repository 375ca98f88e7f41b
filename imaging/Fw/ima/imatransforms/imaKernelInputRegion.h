// The input region under an output region for a filtering operation whose
// kw x kh window has cell (ax, ay) over the output pixel: the output box
// grown by the window, at the input's resolution, clipped to the input
// (border windows read what the border handling makes, not the input).
// With `shrink` the output lacks the borders: the box keeps its origin and
// the input's resolution is larger by the window less one.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaXyRegion.h"

struct ImaKernelWindow {
  ImaKernelWindow(std::int32_t w, std::int32_t h, std::int32_t ax, std::int32_t ay, bool shrink_)
      : width(w), height(h), anchorX(ax), anchorY(ay), shrink(shrink_) {}

  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t anchorX = 0;
  std::int32_t anchorY = 0;
  bool shrink = false;
};

// ImaError 4 for a null region, 54 for an input that is not the primary
// image input.
DroskSmartPtr<ImaXyRegion> imaKernelInputRegion(ImaOperation &operation, const DroskSmartPtr<ImaXyRegion> &region,
                                                std::int32_t inputIndex, const ImaKernelWindow &window);

// The input image a tile's kernel reads: with `shrink` the input's image
// larger than the tile's resolution by the window less one, else the input
// at the tile's resolution. ImaError 600 when the input has none.
Ima2DImage *imaKernelInputImage(ImaOperation &operation, const ImaTileId &id, const ImaKernelWindow &window);
