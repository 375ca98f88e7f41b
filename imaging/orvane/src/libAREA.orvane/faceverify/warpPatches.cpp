/*
 * Fills each patch by walking its pixels and asking mapPatchPoint where each one lies in the
 * source, so a patch has no gaps whatever the warp. The four public overloads differ only in the
 * source pixel type and in whether they pass a mirror vector; one shared template does the work.
 * Buffers are checked as their rows are fetched, so an exception for a later warp leaves the
 * patches of earlier warps already written.
 */
#include "warpPatches.h"

#include <cmath>
#include <stdexcept>

#include "mapPatchPoint.h"

namespace warp_patches {

// Only the buffer is checked here: the caller keeps row below rows, which the size test has shown
// to fit. A buffer larger than the patch is accepted, and its extra rows and columns keep their
// old content.
short *patchRow(FDPatchBuffers &buffers, std::int32_t index, std::int32_t rows, std::int32_t columns,
                std::int32_t row) {
  if (index < 0 || index >= static_cast<std::int32_t>(buffers.size()))
    throw std::out_of_range("patch buffer index outside the patch buffers");
  IemTPlane<short> &plane = buffers[static_cast<std::size_t>(index)];
  if (!plane.isValid() || plane.getRows() < rows || plane.getCols() < columns)
    throw std::out_of_range("patch buffer smaller than the patch");
  return plane.getRow(row);
}

template <class T>
void cut(const IemTPlane<T> &source, FDPatchBuffers &destination, std::int32_t first, FDPatchBuffers *mirrors,
         FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  source.checkValid("warpPatches");
  const std::int32_t sourceRows = source.getRows();
  const std::int32_t sourceColumns = source.getCols();
  // Row starts once per call rather than a multiplication per tap.
  std::vector<const T *> sourceRow(static_cast<std::size_t>(sourceRows));
  for (std::int32_t r = 0; r < sourceRows; ++r) sourceRow[static_cast<std::size_t>(r)] = source.getRow(r);
  const std::int32_t n = warps.count();
  for (std::int32_t j = 0; j < n; ++j) {
    const FDWarp *warp = warps.get(j);
    if (warp == nullptr) throw std::out_of_range("warp list without the warp of a view");
    for (std::int32_t k = 0; k < rows; ++k) {
      short *out = patchRow(destination, first + j, rows, columns, k);
      // Mirrors start n buffers after the upright patches, so both ranges fit in one vector
      // without overlap: with 6 warps and first 0, warp 2 fills buffers 2 and 8.
      short *mirror = mirrors == nullptr ? nullptr : patchRow(*mirrors, n + first + j, rows, columns, k);
      for (std::int32_t l = 0; l < columns; ++l) {
        const FDImagePoint p = mapPatchPoint(static_cast<float>(l), static_cast<float>(k), *warp);
        short value = 0;
        // Truncation toward zero is the rule, so positions just above -1
        // still interpolate from row or column 0.
        if (std::isfinite(p.row) && std::isfinite(p.column) && p.row > -1.0f && p.column > -1.0f &&
            p.row < static_cast<float>(sourceRows) && p.column < static_cast<float>(sourceColumns)) {
          const std::int32_t iy = static_cast<std::int32_t>(p.row);
          const std::int32_t ix = static_cast<std::int32_t>(p.column);
          // The interpolation reads ix + 1 and iy + 1, so both must exist: in a 56-column plane,
          // column 54.9 is interpolated and 55.0 leaves 0.
          if (ix < sourceColumns - 1 && iy < sourceRows - 1) {
            // For a position between -1 and 0 the fraction is negative and the weights
            // extrapolate: column -0.25 gives ix 0 and fx -0.25, hence weights 1.25 and -0.25.
            const float fx = p.column - static_cast<float>(ix);
            const float fy = p.row - static_cast<float>(iy);
            const T *top = sourceRow[static_cast<std::size_t>(iy)] + ix;
            const T *bottom = sourceRow[static_cast<std::size_t>(iy) + 1] + ix;
            const float v = (1.0f - fx) * (1.0f - fy) * static_cast<float>(top[0]) +
                            (1.0f - fx) * fy * static_cast<float>(bottom[0]) +
                            fx * (1.0f - fy) * static_cast<float>(top[1]) + fx * fy * static_cast<float>(bottom[1]);
            // Adding or subtracting one half before truncating takes 2.5 to 3 and -2.5 to -3;
            // extrapolation can make v negative even from an 8-bit source.
            value = static_cast<short>(v >= 0.0f ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f));
          }
        }
        out[l] = value;
        if (mirror != nullptr) mirror[columns - 1 - l] = value;
      }
    }
  }
}

}  // namespace warp_patches

void warpPatches(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                 FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  warp_patches::cut(source, destination, first, nullptr, warps, rows, columns);
}

void warpPatches(const IemTPlane<unsigned char> &source, FDPatchBuffers &destination, std::int32_t first,
                 FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  warp_patches::cut(source, destination, first, nullptr, warps, rows, columns);
}

void warpPatchesMirrored(const IemTPlane<short> &source, FDPatchBuffers &destination, std::int32_t first,
                         FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  warp_patches::cut(source, destination, first, &mirrors, warps, rows, columns);
}

void warpPatchesMirrored(const IemTPlane<unsigned char> &source, FDPatchBuffers &destination, std::int32_t first,
                         FDPatchBuffers &mirrors, FDWarpList &warps, std::int32_t rows, std::int32_t columns) {
  warp_patches::cut(source, destination, first, &mirrors, warps, rows, columns);
}
