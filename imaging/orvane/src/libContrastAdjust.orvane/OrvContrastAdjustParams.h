// The contrast adjustment's parameter record: the user's slopes and points,
// the way they enter the tone table, and the windows and limits of the
// slope constraint. The native library lays the constraint's fields into
// guest memory through the layout table, so they stay plain numbers.
//
// In the 32-bit build the record keeps the byte layout of the slope
// constraint's calling contract, in which a text takes 28 bytes and the
// point list 16: the gaps below fill each up to its slot, so that every
// later field sits at the offset the contract names (asserted beside
// OrvContrastAdjustCapabilityImpl).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// How the user's input enters the tone table: the slope modes draw the
// adjustment from two slopes at the midpoint, the point modes from
// `points`; the combine modes apply it after the input table, the override
// modes use it instead.
enum OrvContrastUserInputMode : std::int32_t {
  NO_USER_INPUT = 0,
  COMBINE_WITH_SLOPE = 1,
  COMBINE_WITH_POINT = 2,
  OVERRIDE_WITH_SLOPE = 3,
  OVERRIDE_WITH_POINT = 4,
};

// The mode's name, or null for a code outside 0 … 4.
const char *orvContrastUserInputModeName(std::int32_t mode) noexcept;

struct OrvContrastPoint {
  std::int16_t index = 0;
  std::int16_t value = 0;
};

class OrvContrastAdjustParams {
 public:
  // Slots of each slope table; the constraint uses the first seven.
  static constexpr int kSlopeSlots = 16;
  static constexpr int kSlopeColumns = 7;
#if defined(__i386__)
  // The contract's slots of a text and of the point list.
  static constexpr std::size_t kTextSlot = 28;
  static constexpr std::size_t kPointListSlot = 16;
#endif

  OrvContrastAdjustParams();

  std::string key;
#if defined(__i386__)
  std::uint8_t keyGap[kTextSlot - sizeof(std::string)] = {};
#endif
  std::string version;
#if defined(__i386__)
  std::uint8_t versionGap[kTextSlot - sizeof(std::string)] = {};
#endif
  // The number of the line a reader rejected, 0 otherwise.
  std::int16_t errorCode = 0;
  std::int16_t maxValue = 4095;
  std::int32_t lutSize = 4096;
  std::int32_t userInputMode = COMBINE_WITH_SLOPE;
  float lowInitialSlope = 1.0f;
  float highInitialSlope = 1.0f;
  OrvContrastPoint midpoint{1550, 1550};
  float lowIncr = 0.1f;
  float highIncr = 0.1f;
  float allIncr = 0.1f;
  std::vector<OrvContrastPoint> points;
#if defined(__i386__)
  std::uint8_t pointsGap[kPointListSlot - sizeof(std::vector<OrvContrastPoint>)] = {};
#endif
  bool bConstrainSlope = false;
  float aLowerMinSlope[kSlopeSlots];
  float aLowerMaxSlope[kSlopeSlots];
  float aUpperMinSlope[kSlopeSlots];
  float aUpperMaxSlope[kSlopeSlots];
  std::int32_t csGranularity = 20;
  std::int32_t csNSamples = 5;
  std::int16_t csLowerIndex = 51;
  std::int16_t csFixedIndex = 1550;
  std::int16_t csUpperIndex = 3999;
};

// "OrvContrastAdjustParams:" and one item per line.
std::ostream &operator<<(std::ostream &stream, const OrvContrastAdjustParams &params);
