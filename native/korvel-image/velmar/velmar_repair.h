// New values for the defect pixels of a frame: a normalised convolution at
// three scales (every pixel counts by how clean its infrared is), plus as much
// fine detail as the infrared says is real image detail rather than defect,
// plus a small position-dependent grain in the mid-tones.
//
// All values are on the log-16 scale.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "velmar_planes.h"

namespace korvel {

struct DefectPixel {
  std::size_t row;
  std::size_t column;
};

struct DefectRecord {
  std::uint64_t row;
  std::uint64_t column;
  float value[3];  // R, G, B
};

// One kernel row of a disc: row offset and first and last column offsets.
struct DiscRow {
  int dy;
  int x0;
  int x1;
};

using Disc = std::vector<DiscRow>;

const Disc &disc_radius4();  // 69 pixels
const Disc &disc_radius2();  // 21 pixels

// The disc's sum at every pixel: kernel rows above or below the plane add
// nothing, columns beyond the edges repeat the edge column.
Plane disc_mean(ArrayView2<const float> plane, const Disc &disc);
// The 3 × 3 binomial blur; taps outside the plane count 0.
Plane binomial3(ArrayView2<const float> plane);
// Level 0: radius-4 disc mean, 1: radius-2 disc mean, 2: binomial.
Plane scale_blur(ArrayView2<const float> plane, int level);

// Levels 0 (coarsest) to 2 of the weight W, the infrared N and the visible
// planes P; level 3 is the unblurred input.
struct Pyramid {
  std::array<Plane, 3> weight;
  std::array<Plane, 3> infrared;
  std::array<std::array<Plane, 3>, 3> visible;  // [channel][level]
};

struct RepairInput {
  ArrayView2<const float> attenuation;  // a: 0.02..1, 1 = clean
  ArrayView2<const float> infrared;     // Icor
  std::array<ArrayView2<const float>, 3> visible;  // log-16 R, G, B before repair
  double clear_level;                   // b of the crosstalk fit
  std::int32_t resolution;              // pixels per inch
};

Pyramid build_pyramid(const RepairInput &input);

// One detail band D(k) of the infrared with its bounds; without bounds
// planes the band is its own bound.
struct DetailBand {
  Plane detail;
  Plane lo;
  Plane hi;
  float low(std::size_t y, std::size_t x) const;
  float high(std::size_t y, std::size_t x) const;
};

// The bounds of one band: the band's minimum and maximum over each pixel and
// its four direct neighbours above 1600 ppi, else the band itself.
DetailBand detail_bounds(Plane detail, std::int32_t resolution);

// The grain's pseudo-random fraction 0..1 of a pixel and channel (SplitMix64
// output mix of its position).
float hash_fraction(std::size_t row, std::size_t column, std::size_t channel, std::size_t columns);

// The record of one defect pixel, or none when a channel comes out at 0 or
// below.
std::optional<DefectRecord> reconstruct_pixel(std::size_t row, std::size_t column,
                                              const RepairInput &input, const Pyramid &pyramid,
                                              const std::array<DetailBand, 3> &bands);

// Records for the listed pixels that get one, in list order, each built from
// the unrepaired planes.
std::vector<DefectRecord> repair_defects(const RepairInput &input,
                                         const std::vector<DefectPixel> &pixels);

}  // namespace korvel
