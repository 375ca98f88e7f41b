/*
 * Removes specks and compact blobs from a plane of edge directions, where a negative entry means
 * no edge. A scan starts a flood fill at each edge pixel not yet seen, collecting the component's
 * pixels and bounding box. The component is then either kept whole or set to -1.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "IrisEdgeMap.h"
#include "IrisGeometry.h"

// Each component is flooded, judged and, when removed, cleared before the
// next one is looked for, so there is no per-component table to outgrow
// however many specks a window holds.
void Filter_Edge_Components(IemTPlane<std::int16_t> &P, std::int32_t n, double x) {
  const std::int32_t rows = P.getRows();
  const std::int32_t columns = P.getCols();
  // Blobs of this size or more escape the density test: a 40 x 40 window gives 240 pixels.
  const std::int32_t blobLimit = irisTrunc(0.15 * rows * columns + 0.5);
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(rows) * columns, 0);
  std::vector<std::pair<std::int32_t, std::int32_t>> stack;
  std::vector<std::pair<std::int32_t, std::int32_t>> members;
  stack.reserve(64);
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c) {
      if (P.getRow(r)[c] < 0 || seen[static_cast<std::size_t>(r) * columns + c]) continue;
      members.clear();
      stack.clear();
      stack.emplace_back(r, c);
      // Pixels are marked when pushed, not when popped, so none enters the stack twice.
      seen[static_cast<std::size_t>(r) * columns + c] = 1;
      std::int32_t top = r, bottom = r, left = c, right = c;
      while (!stack.empty()) {
        const auto [pr, pc] = stack.back();
        stack.pop_back();
        members.emplace_back(pr, pc);
        top = std::min(top, pr);
        bottom = std::max(bottom, pr);
        left = std::min(left, pc);
        right = std::max(right, pc);
        // The loop also visits the pixel itself, which is already marked and therefore skipped.
        for (std::int32_t dr = -1; dr <= 1; ++dr)
          for (std::int32_t dc = -1; dc <= 1; ++dc) {
            const std::int32_t nr = pr + dr;
            const std::int32_t nc = pc + dc;
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) continue;
            const std::size_t i = static_cast<std::size_t>(nr) * columns + nc;
            if (seen[i] || P.getRow(nr)[nc] < 0) continue;
            seen[i] = 1;
            stack.emplace_back(nr, nc);
          }
      }
      const auto count = static_cast<std::int32_t>(members.size());
      const std::int32_t extent = std::max(bottom - top + 1, right - left + 1);
      // Density compares the count with a square on the longer side. A straight line of 5 pixels
      // gives 5 / 25 = 0.2, a filled 3 x 3 block gives 1.0; with x = 0.5 the line stays and the
      // block goes.
      const double density = static_cast<double>(count) / (static_cast<double>(extent) * extent);
      if (count <= n || (density > x && count < blobLimit))
        for (const auto &[mr, mc] : members) P.getRow(mr)[mc] = -1;
    }
  }
}
