// A fixed battery of the analysis-plane operations on seeded random planes,
// run alike by the host build and by a test-only PE32 DLL of the same
// objects, whose results must agree byte for byte.
//
// The result is a run of sections, each a 32-bit section number, a 32-bit
// payload length and the payload (the result elements as they lie in
// memory), all little-endian.
#pragma once

#include <cstdint>
#include <vector>

enum class IemBatterySection : std::uint32_t {
  kInputs = 1,
  kConversions,
  kSums,
  kDifferences,
  kProducts,
  kInPlaceProducts,
  kScalarProducts,
  kDivisions,
  kMasks,
  kIntegerTables,
  kConvolutions,
  kThreeDTables,
  kLabels,
  kErrors,
  kLookUpTables,
  kReplications,
  kInterpolations,
  kAggregations,
  kPads,
  kReductions,
  kHistograms,
  kMaxima,
  kMatrices,
  kReorientations,
  kRasterCopies,
};

std::vector<std::uint8_t> iemRunBattery(std::uint32_t seed);

// Two-pass labelling of the non-zero elements of a rows x cols mask by
// their upper and left neighbours through a label equivalence list: region
// numbers from 0 in `labels` (-1 for zero elements); returns the region
// count.
std::int32_t iemLabelRegions(const std::uint8_t *mask, std::int32_t rows, std::int32_t cols, std::int32_t *labels);

// One step of the flesh analysis on a seeded rows x cols short colour
// image: 0 the 2 x 2 block means of the image, 1 its first plane padded,
// centred and with its edges replicated, by 16 rows and 24 columns on
// every side. Returns a checksum (FNV-1a) of the result's elements.
std::uint32_t iemRunFleshStep(std::uint32_t step, std::int32_t rows, std::int32_t cols);

// The failures of the toolkit's checks: one section of, per case, the
// error's category id (or code) and its message texts, each closed by a
// zero byte. Throws and catches, so in the DLL it needs the DLL's start-up
// to have registered its exception tables.
std::vector<std::uint8_t> iemRunErrorBattery();
