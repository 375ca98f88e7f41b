/*
 * Reduces a frame to a grid of cell means and turns each into up to eight channel values, stored
 * plane by plane with statistics for each channel. The grid is settled first, since cell positions
 * depend on it, then the colour correction, then one pass over the cells fills planes and sums,
 * from which mean and variance follow. A cell that is too bright ends the pass at once, leaving
 * planes and statistics partly filled.
 */
#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaEntries.h"

namespace sba_create_alg_data {

constexpr std::int32_t kBrightest = 32000;

// The three cell means of the cell whose top-left pixel is (row, column).
void cellMeans(const SbaImage &image, const SbaSampleGrid &grid, std::int32_t row, std::int32_t column,
               std::uint32_t means[3]) {
  // Interleaved pixels use one plane with stride 3 and channel pointers one short apart, so the
  // same index serves both layouts.
  const std::int32_t stride = image.layout == 1 ? 3 : 1;
  const std::uint16_t *planes[3] = {image.plane0, image.layout == 1 ? image.plane0 + 1 : image.plane1,
                                    image.layout == 1 ? image.plane0 + 2 : image.plane2};
  const std::int32_t rows = grid.cellMode == 1 ? 1 : grid.rowStep;
  const std::int32_t columns = grid.cellMode == 1 ? 1 : grid.columnStep;
  // Mode 0 averages the whole cell, mode 1 takes its top-left pixel alone, and other modes take
  // every second column: a cell of 4 rows by 6 columns gives 24, 1 or 12 pixels.
  const std::int32_t step = grid.cellMode == 0 || grid.cellMode == 1 ? 1 : 2;
  // The three sums side by side in one pass over the cell's pixels, the
  // channels written out: the emulated library pays for every jump.
  const std::uint16_t *const red = planes[0], *const green = planes[1], *const blue = planes[2];
  std::uint32_t count = 0, redSum = 0, greenSum = 0, blueSum = 0;
  for (std::int32_t r = row; r < row + rows; ++r)
    for (std::int32_t c = column; c < column + columns; c += step) {
      const std::int32_t at = (r * grid.columns + c) * stride;
      redSum += red[at];
      greenSum += green[at];
      blueSum += blue[at];
      ++count;
    }
  // The count is at least 1 because createAlgData refuses steps below 1 before it calls this.
  means[0] = redSum / count;
  means[1] = greenSum / count;
  means[2] = blueSum / count;
}

}  // namespace sba_create_alg_data

using sba_create_alg_data::cellMeans;
using sba_create_alg_data::kBrightest;

// A frame too small for a pixel per cell answers −160 with centred margins
// as with explicit ones, instead of dividing by an empty cell.
extern "C" std::int32_t IMA_CDECL createAlgData(const SbaImage *image, std::int16_t *const *planeBase,
                                                std::int32_t wantHue, std::int32_t wantSaturation,
                                                SbaChannelStats *stats, SbaSampleGrid *grid, const SbaAdjust *adjust,
                                                const std::int16_t *adjustReference, std::int16_t *offsets,
                                                std::int32_t flags, std::int32_t, const std::int16_t *floor) {
  // Channels in use by plane number: 0 … 5, then 6 (hue) and 7
  // (saturation) when asked for.
  std::int32_t used[8] = {0, 1, 2, 3, 4, 5}, channels = 6;
  if (wantHue != 0) used[channels++] = 6;
  if (wantSaturation != 0) used[channels++] = 7;
  std::int32_t sums[8] = {};
  for (std::int32_t k = 0; k < 8; ++k) {
    // All eight entries are reset, so hue or saturation that was not asked for keeps these start
    // values.
    stats->minimum[k] = 32000;
    stats->maximum[k] = -32000;
    stats->sumOfSquares[k] = 0.0f;
    stats->variance[k] = 0.0f;
  }
  SbaSampleGrid &g = *grid;
  // Centred margins spread the cells over the whole frame: 1024 rows over 24 give a step of 42.
  if (g.columnMargin == kSbaCentredMargin && g.rowMargin == kSbaCentredMargin) {
    g.rowStep = g.rows / g.gridRows;
    g.columnStep = g.columns / g.gridColumns;
  } else {
    g.columnStep = (g.columns - 2 * g.columnMargin) / g.gridColumns;
    g.rowStep = (g.rows - 2 * g.rowMargin) / g.gridRows;
  }
  if (g.rowStep < 1 || g.columnStep < 1) return kSbaGridWithoutPixels;
  // The pixels left over are split between both sides, and the result replaces the caller's
  // margins: 1024 - 24 * 42 = 16 leaves 8 rows above the grid.
  g.columnMargin = (g.columns - g.gridColumns * g.columnStep) / 2;
  g.rowMargin = (g.rows - g.gridRows * g.rowStep) / 2;
  g.cellArea = g.rowStep * g.columnStep;
  g.sampleCount = g.gridRows * g.gridColumns;

  std::int16_t difference[3];
  for (int k = 0; k < 3; ++k) {
    difference[k] = static_cast<std::int16_t>(adjust->target[k] - adjustReference[k]);
    // Without flag 0x100 or 0x200 the correction is held to ±50, so a target of 120 against a
    // reference of 40 gives 50, not 80.
    if ((flags & 0x300) == 0) difference[k] = difference[k] < -50 ? -50 : difference[k] > 50 ? 50 : difference[k];
    // `offsets` is both input and output here. The same difference is added to each mean and taken
    // off again with the offset, so it mainly moves the place where the tables are read.
    if ((flags & 0x200) != 0) offsets[k] = static_cast<std::int16_t>(offsets[k] + difference[k]);
  }
  const std::int16_t offset[3] = {offsets[0], offsets[1], offsets[2]};
  const std::int16_t *tables = adjust->tables;

  // Channel floors: R, G, B as given; N, GM, ILL from the triple read as
  // unsigned; hue has no floor below its index 1; saturation takes the
  // floor triple's own saturation.
  const std::int32_t fr = static_cast<std::uint16_t>(floor[0]), fg = static_cast<std::uint16_t>(floor[1]),
                     fb = static_cast<std::uint16_t>(floor[2]);
  const std::int32_t floorGM = SbaAxes::gm(fr, fg, fb), floorILL = SbaAxes::ill(fr, fb);
  const std::int32_t floors[8] = {floor[0],  floor[1], floor[2], SbaAxes::n(fr, fg, fb),
                                  floorGM,   floorILL, 0,        SbaAxes::saturation(floorGM, floorILL)};

  std::int16_t *planes = *planeBase;
  const std::int32_t n = g.sampleCount;
  for (std::int32_t gridRow = 0; gridRow < g.gridRows; ++gridRow)
    for (std::int32_t gridColumn = 0; gridColumn < g.gridColumns; ++gridColumn) {
      std::uint32_t means[3];
      cellMeans(*image, g, g.rowMargin + gridRow * g.rowStep, g.columnMargin + gridColumn * g.columnStep, means);
      for (std::uint32_t mean : means)
        if (static_cast<std::uint16_t>(mean) > kBrightest) return kSbaCellTooBright;
      const std::int32_t cell = gridRow * g.gridColumns + gridColumn;
      std::int16_t v[8];
      for (int k = 0; k < 3; ++k) {
        std::int32_t value = static_cast<std::int16_t>(means[k] + difference[k]);
        // The limit keeps the index inside the channel's 4096 table entries. The offset comes off
        // after the lookup, so the stored value may be negative.
        value = value < 0 ? 0 : value > 4095 ? 4095 : value;
        if (tables != nullptr) value = tables[k * 4096 + value];
        v[k] = static_cast<std::int16_t>(value - offset[k]);
      }
      v[3] = static_cast<std::int16_t>(SbaAxes::n(v[0], v[1], v[2]));
      v[4] = static_cast<std::int16_t>(SbaAxes::gm(v[0], v[1], v[2]));
      v[5] = static_cast<std::int16_t>(SbaAxes::ill(v[0], v[2]));
      v[6] = static_cast<std::int16_t>(wantHue != 0 ? SbaAxes::hueFloating(v[0], v[1], v[2]) : 0);
      // Saturation is computed from v[4] and v[5], so it has to follow them.
      v[7] = static_cast<std::int16_t>(wantSaturation != 0 ? SbaAxes::saturation(v[4], v[5]) : 0);
      for (std::int32_t c = 0; c < channels; ++c) {
        const std::int32_t k = used[c];
        // Planes keep fixed places: saturation without hue still goes to plane 7, and plane 6
        // stays untouched.
        planes[k * n + cell] = v[k];
        // Values at or below the floor do not count for the minimum, which stays 32000 if no cell
        // exceeds it; the maximum has no such test.
        if (v[k] < stats->minimum[k] && v[k] > floors[k]) stats->minimum[k] = v[k];
        if (v[k] > stats->maximum[k]) stats->maximum[k] = v[k];
        sums[k] += v[k];
        stats->sumOfSquares[k] = stats->sumOfSquares[k] + static_cast<float>(v[k] * v[k]);
      }
    }

  const double pairs = static_cast<double>(n) * n - 1.0;
  const double half = static_cast<double>((static_cast<std::int64_t>(n) * n - 1) / 2);
  for (std::int32_t c = 0; c < channels; ++c) {
    const std::int32_t k = used[c];
    stats->mean[k] = static_cast<std::int16_t>(SbaAxes::roundedDivide(sums[k], n));
    // This is n times the sum of squares less the square of the sum, formed in double because 864
    // cells of 4000 make each term about 1.2e13. The float sum of squares is rounded, so a flat
    // channel can come out slightly below zero; hence the two signs below.
    const double x = static_cast<double>(n) * stats->sumOfSquares[k] - static_cast<double>(sums[k]) * sums[k];
    stats->variance[k] = static_cast<float>(x >= 0 ? (x + half) / pairs : (x - half) / pairs);
  }
  return kSbaOk;
}
