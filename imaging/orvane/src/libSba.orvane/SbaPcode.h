// The decoded pcode: five statistics requests (model tables), the 45
// balance settings and the loaded balance program with everything it owns.
#pragma once

#include <cstdint>

#include "SbaLayout.h"

// 22 request words; a clear bit means the statistic is not gathered.
struct SbaStatsRequest {
  std::uint16_t word[22];
};
static_assert(sizeof(SbaStatsRequest) == 44, "SbaStatsRequest layout");

// The balance settings, tags 16 to 59 of the pcode header, by position.
struct SbaPcodeParams {
  std::int16_t value[45];
};
static_assert(sizeof(SbaPcodeParams) == 90, "SbaPcodeParams layout");

struct SbaZone {
  std::int32_t kind;
  std::int32_t mask;
  std::int32_t value;
  std::int32_t firstRow, firstColumn, lastRow, lastColumn;
  std::int32_t itemCount;
  std::int32_t items[75];
};

struct SbaZoneItem {
  std::int32_t zone;
  std::int32_t channel;
  std::int32_t kind;
  std::int32_t parameter[7];
  std::int32_t accumulator[3];
};

struct SbaProgramCode {
  const std::int16_t *words;
  std::int32_t length;
  std::int32_t isOutput;
  std::int32_t result;
};

struct SbaHistogram {
  std::int16_t *bins;
  std::int32_t count;
  std::int32_t first;
  std::int32_t width;
  std::int32_t total;
};

struct SbaWeightTable {
  std::int32_t rows, columns, rowDivisor, rowOffset, columnDivisor, columnOffset, external;
  const std::int16_t *entries;
};

struct SbaLookupTable {
  std::int32_t length, offset, divisor, external;
  const std::int16_t *entries;
};

struct SbaNetwork {
  std::int32_t layers;
  std::int32_t *sizes;
  std::int32_t weightCount;
  float *weights;
  float *scales;  // (scale, offset) per input, then per output
};

// The program section once parsed. The word at byte 32 is the number of
// zone items: the scene-balance routine runs the programs only when it is 0.
struct SbaPcodeProgram {
  const std::int16_t *position;  // next word to parse
  const std::int16_t *end;       // one past the section's last word
  std::int32_t rows, columns, cells;
  SbaZone *zones;
  std::int32_t zoneCount;
  SbaZoneItem *items;
  std::int32_t itemCount;
  SbaProgramCode *programs;
  std::int32_t programCount;
  SbaHistogram *histograms;
  std::int32_t histogramCount;
  SbaWeightTable *weightTables;
  std::int32_t weightTableCount;
  SbaNetwork *networks;
  std::int32_t networkCount;
  SbaLookupTable *lookupTables;
  std::int32_t lookupTableCount;
  std::int32_t outputCount;
  std::int16_t *words;  // the copied program words all programs point into
  std::int32_t wordCount;
  std::int32_t featureCount;
  const std::int32_t *features;
  std::int32_t spare;
  const std::int16_t *const *externalTables;
  std::uint32_t unused[2];  // keeps the record at its fixed size
};
SBA_GUEST_LAYOUT(SbaPcodeProgram, 112);
SBA_GUEST_OFFSET(SbaPcodeProgram, itemCount, 32);

struct SbaPcode {
  SbaStatsRequest request[5];  // sets 1, 2, spare, 8, 4
  SbaPcodeParams params;
  std::uint16_t reserved;
  SbaPcodeProgram program;
};
SBA_GUEST_LAYOUT(SbaPcode, 424);
SBA_GUEST_OFFSET(SbaPcode, params, 220);
SBA_GUEST_OFFSET(SbaPcode, program, 312);

// Positions of the balance settings that the routines read by name.
enum SbaParam : int {
  kSbaDarkAllowance = 0,
  kSbaDarkRemainder = 1,
  kSbaDarkAllowance2 = 2,
  kSbaDarkRemainder2 = 3,
  kSbaTextureThreshold = 6,
  kSbaMinTextured = 7,
  kSbaMinSelected = 9,
  kSbaFlaggedRadius = 10,
  kSbaThresholdRadius = 11,
  kSbaNeutralRadius = 12,
  kSbaReferenceOffset = 13,
  kSbaMixGM = 14,
  kSbaMixILL = 15,
  kSbaFrameRadius = 16,
  kSbaFrameShare = 17,
  kSbaDarkOffsetScene1 = 18,
  kSbaDarkOffset = 19,
  kSbaPcwfLow = 20,
  kSbaPcwfHigh = 21,
  kSbaMinNeutralFrames = 22,
  kSbaMinNeutralPixels = 23,
  kSbaSlopeLimit = 24,
  kSbaRecorded1 = 25,
  kSbaRecorded2 = 26,
  // Tag 39, recorded in the work record, also tells the roll pass on rolls
  // of how many frames at most it takes the film's greys by their ratios.
  kSbaFilmGreysFrames = kSbaRecorded1,
  kSbaHueClassMargin = 43,
  kSbaHueClassOffset = 44,
};

// Releases the program and the record (null is allowed).
void SbaFreePcode(SbaPcode *pcode);
