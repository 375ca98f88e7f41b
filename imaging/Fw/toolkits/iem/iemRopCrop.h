// Cutting a rectangle out of an image.
#pragma once

#include <cstdint>

#include "IemImage.h"

// A new image of the source's type and depth, rows x cols, holding the
// rectangle at (firstRow, firstCol) of every plane; a rectangle reaching
// past the source fails as the raster copy does.
IemImage iemRopCrop(const IemImage &in, std::int32_t firstRow, std::int32_t firstCol, std::int32_t rows,
                    std::int32_t cols);
