// Cutting patches out of a 16-bit plane through the warps of a list, by
// bilinear interpolation rounded half away from zero. A patch pixel whose
// interpolation corner falls outside the plane, or on its last row or
// column, is 0.
#pragma once

#include <cstdint>
#include <vector>

#include "FDWarpList.h"
#include "IemTPlane.h"

using FDPatchBuffers = std::vector<IemTPlane<short>>;

// Warp j of the list into buffer first + j (rows x columns of it). Throws
// std::out_of_range when a buffer is missing or smaller than the patch.
// An 8-bit source gives the patch its 16-bit copy would give, without the
// copy.
void warpPatches(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                 FDWarpList &warps, std::int32_t rows, std::int32_t columns);
void warpPatches(const IemTPlane<unsigned char> &source, FDPatchBuffers &destination, std::int32_t first,
                 FDWarpList &warps, std::int32_t rows, std::int32_t columns);
// The same, and each patch reversed left to right into mirror buffer
// n + first + j (n the number of warps).
void warpPatchesMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                         FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns);
void warpPatchesMirrored(const IemTPlane<unsigned char> &source, FDPatchBuffers &destination, std::int32_t first,
                         FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns);
