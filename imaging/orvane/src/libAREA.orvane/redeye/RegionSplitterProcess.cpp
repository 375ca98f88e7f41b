// The splitter's pass over a whole label plane: regions and their holes,
// the region and boundary planes the contour half works on, every large
// region cut at its necks, and the parts labelled anew.
#include <algorithm>
#include <cstdio>

#include "RegionLabeler.h"
#include "RegionSplitter.h"
#include "droskFormat.h"

namespace RegionSplitterProcessFile {

constexpr std::int32_t kMinPixelsToSplit = 150;

IemTPlane<short> filled(std::int32_t rows, std::int32_t cols, short value) {
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r) std::fill(plane.getRow(r), plane.getRow(r) + cols, value);
  return plane;
}

// A 0 pixel between two equal blob pixels that touch only across a 0
// diagonal takes their value, so that 4-connectivity keeps them together.
void closeDiagonalGaps(IemTPlane<short> &plane) {
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  for (std::int32_t r = 1; r + 1 < rows; ++r) {
    const short *above = plane.getRow(r - 1);
    short *row = plane.getRow(r);
    const short *below = plane.getRow(r + 1);
    for (std::int32_t c = 1; c + 1 < cols; ++c) {
      if (row[c] != 0) continue;
      const short up = above[c], down = below[c], left = row[c - 1], right = row[c + 1];
      if ((up != 0 && up == left && above[c - 1] == 0) || (up != 0 && up == right && above[c + 1] == 0))
        row[c] = up;
      else if ((down != 0 && right == down && below[c + 1] == 0) || (down != 0 && left == down && below[c - 1] == 0))
        row[c] = down;
    }
  }
}

// Region numbers at the outermost rows and columns; inside, 0 where all
// eight neighbours belong to the same region. The surroundings' own
// boundary pixels get `outsideMark`, a number no region has: their region
// number 0 would read as interior, and the contour walk keeps only the
// vertices at positive boundary pixels, so every outer side of a region
// would drop out of its contour.
IemTPlane<short> boundaries(const IemTPlane<short> &regions, short outsideMark) {
  const std::int32_t rows = regions.getRows(), cols = regions.getCols();
  IemTPlane<short> plane(rows, cols);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const short v = regions.getRow(r)[c];
      bool interior = r > 0 && c > 0 && r + 1 < rows && c + 1 < cols;
      for (std::int32_t dr = -1; interior && dr <= 1; ++dr)
        for (std::int32_t dc = -1; interior && dc <= 1; ++dc) interior = regions.getRow(r + dr)[c + dc] == v;
      plane.getRow(r)[c] = interior ? 0 : v == 0 ? outsideMark : v;
    }
  return plane;
}

void say(const std::string &text) { std::fputs(text.c_str(), stdout); }

}  // namespace RegionSplitterProcessFile

IemTPlane<short> RegionSplitter::process(IemTPlane<short> &input) {
  try {
    return splitBlobs(input);
  } catch (...) {
    // The size of a plane that can't even be read is unknown: no pixels.
    const bool readable = input.isValid();
    return RegionSplitterProcessFile::filled(readable ? input.getRows() : 0, readable ? input.getCols() : 0, 0);
  }
}

IemTPlane<short> RegionSplitter::splitBlobs(IemTPlane<short> &input) {
  using namespace RegionSplitterProcessFile;
  input.checkValid("RegionSplitter::process");
  const std::int32_t rows = input.getRows(), cols = input.getCols();
  closeDiagonalGaps(input);

  RegionLabeler labeler;
  labeler.label(input, 4, nullptr, true, true);
  if (diagnostics != 0) say(droskFormat("region labels done=%d\n", static_cast<int>(labeler.regions.size())));
  // Background components enclosed by one region are holes of it.
  for (std::size_t i = 0; i < labeler.regions.size(); ++i)
    if (labeler.regions[i].value == 0) labeler.mergeIntoEnclosing(static_cast<std::int32_t>(i), true);

  regionPlane = labeler.labelPlane();
  cutMask = filled(rows, cols, 1);
  boundaryPlane = boundaries(regionPlane, static_cast<short>(labeler.regions.size()));
  if (diagnostics != 0) {
    diagnosticImage = IemTImage<unsigned char>(3, rows, cols);
    for (std::int32_t p = 0; p < 3; ++p)
      for (std::int32_t r = 0; r < rows; ++r)
        std::fill(diagnosticImage.getTPlane(p).getRow(r), diagnosticImage.getTPlane(p).getRow(r) + cols, 0);
  }

  const double planeLimit = std::min(rows, cols) * 0.3333333333333333;
  for (std::size_t i = 1; i < labeler.regions.size(); ++i) {
    const RegionLabeler::Region &region = labeler.regions[i];
    if (region.value == 0 || region.pixelCount < kMinPixelsToSplit) continue;
    const std::int32_t width = region.maxColumn - region.minColumn, height = region.maxRow - region.minRow;
    const double fill = static_cast<double>(region.pixelCount) / (static_cast<double>(width + 1) * (height + 1));
    if (diagnostics != 0) {
      say(droskFormat("processing region %d...\n", static_cast<int>(i)));
      say(droskFormat("%d %f\n", static_cast<int>(region.pixelCount), fill));
    }
    neckRadius = std::min(std::min(width, height) * (fill > 0.5 ? 0.6 : 0.5), planeLimit);
    minArcSpan = 2 * neckRadius;
    neckRadiusSquared = neckRadius * neckRadius;
    splitRegion(static_cast<std::int32_t>(i));
  }

  if (diagnostics != 0)
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < cols; ++c)
        if (cutMask.getRow(r)[c] == 0) markDiagnostic(2, r, c);

  RegionLabeler parts;
  parts.label(regionPlane, 4, nullptr, false, false);
  IemTPlane<short> result = parts.labelPlane();
  for (std::int32_t r = 0; r < rows; ++r) {
    short *row = result.getRow(r);
    for (std::int32_t c = 0; c < cols; ++c) row[c] = static_cast<short>(row[c] + 1);
  }
  return result;
}

void RegionSplitter::markDiagnostic(std::int32_t plane, std::int32_t row, std::int32_t column) {
  if (diagnostics == 0 || !diagnosticImage.isValid() || row < 0 || column < 0 || row >= diagnosticImage.getRows() ||
      column >= diagnosticImage.getCols())
    return;
  diagnosticImage.getTPlane(plane).getRow(row)[column] = 255;
}
