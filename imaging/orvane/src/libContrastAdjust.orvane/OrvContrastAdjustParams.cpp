/*
 * Supplies the default slope limits of a parameter record, the names of its input modes and its
 * text dump. The constructor copies the seven columns of each limit table and fills the remaining
 * slots; the dump shows only those seven columns. The mode names serve both the dump and the file
 * reader, so a name printed here can be read back.
 */
#include "OrvContrastAdjustParams.h"

#include <iomanip>

namespace orv_contrast_adjust_params {

// Indexed by the mode's number, so the order must follow OrvContrastUserInputMode.
constexpr const char *kModeNames[] = {"NO_USER_INPUT", "COMBINE_WITH_SLOPE", "COMBINE_WITH_POINT",
                                      "OVERRIDE_WITH_SLOPE", "OVERRIDE_WITH_POINT"};

// constrainSlope picks one column for all four tables: a user contrast of 4 takes column 4 and
// holds lower slopes to 0.4 … 4.0 and upper ones to 0.6 … 4.0.
constexpr float kLowerMin[] = {0.8f, 0.3f, 0.8f, 0.5f, 0.4f, 0.2f, 0.0f};
constexpr float kLowerMax[] = {1.5f, 6.0f, 1.5f, 2.5f, 4.0f, 6.0f, 10.0f};
constexpr float kUpperMin[] = {0.8f, 0.5f, 0.8f, 0.7f, 0.6f, 0.4f, 0.0f};
constexpr float kUpperMax[] = {1.5f, 6.0f, 1.5f, 2.5f, 4.0f, 6.0f, 10.0f};

// The seven columns, then the slots no one reads: no limit at all.
void fillSlopes(float (&table)[OrvContrastAdjustParams::kSlopeSlots], const float (&columns)[7], float unused) {
  // The array references fix both sizes at compile time, so neither index can leave its table.
  for (int i = 0; i < OrvContrastAdjustParams::kSlopeSlots; ++i) table[i] = i < 7 ? columns[i] : unused;
}

std::ostream &printPoint(std::ostream &stream, const OrvContrastPoint &point) {
  return stream << std::setw(4) << point.index << " " << std::setw(4) << point.value;
}

void printSlopes(std::ostream &stream, const char *name, const float (&table)[OrvContrastAdjustParams::kSlopeSlots]) {
  stream << "  " << name << " = \n  { ";
  for (int i = 0; i < OrvContrastAdjustParams::kSlopeColumns; ++i) stream << std::setw(4) << table[i] << " ";
  stream << "}\n";
}

}  // namespace orv_contrast_adjust_params

using namespace orv_contrast_adjust_params;

const char *orvContrastUserInputModeName(std::int32_t mode) noexcept {
  return mode >= 0 && mode <= 4 ? kModeNames[mode] : nullptr;
}

// The slope tables have no initializers in the class, so without these calls their slots would be
// indeterminate.
OrvContrastAdjustParams::OrvContrastAdjustParams() {
  fillSlopes(aLowerMinSlope, kLowerMin, 0.0f);
  fillSlopes(aLowerMaxSlope, kLowerMax, 100.0f);
  fillSlopes(aUpperMinSlope, kUpperMin, 0.0f);
  fillSlopes(aUpperMaxSlope, kUpperMax, 100.0f);
}

std::ostream &operator<<(std::ostream &stream, const OrvContrastAdjustParams &p) {
  // Looked up first because an unnamed mode gives null, which must not be streamed as text.
  const char *mode = orvContrastUserInputModeName(p.userInputMode);
  stream << "OrvContrastAdjustParams:\n"
         << "  key = " << p.key << "\n"
         << "  version = " << p.version << "\n"
         << "  errorCode = " << p.errorCode << "\n"
         << "  maxValue = " << p.maxValue << "\n"
         << "  lutSize = " << p.lutSize << "\n"
         << "  userInputMode = " << (mode != nullptr ? mode : "Error!") << "\n"
         << "  lowInitialSlope = " << p.lowInitialSlope << "\n"
         << "  highInitialSlope = " << p.highInitialSlope << "\n"
         << "  midpoint = ";
  printPoint(stream, p.midpoint) << "\n";
  stream << "  lowIncr = " << p.lowIncr << "\n"
         << "  highIncr = " << p.highIncr << "\n"
         << "  allIncr = " << p.allIncr << "\n";
  if (p.points.empty()) stream << "  points = None\n";
  // The label is written while the argument is evaluated, before printPoint adds the numbers, so
  // each point gets its own labelled line.
  for (const OrvContrastPoint &point : p.points) printPoint(stream << "  points = ", point) << "\n";
  stream << "  bConstrainSlope = " << (p.bConstrainSlope ? "true" : "false") << "\n";
  printSlopes(stream, "aLowerMinSlope", p.aLowerMinSlope);
  printSlopes(stream, "aLowerMaxSlope", p.aLowerMaxSlope);
  printSlopes(stream, "aUpperMinSlope", p.aUpperMinSlope);
  printSlopes(stream, "aUpperMaxSlope", p.aUpperMaxSlope);
  return stream << "  csGranularity = " << p.csGranularity << "\n"
                << "  csNSamples = " << p.csNSamples << "\n"
                << "  csLowerIndex = " << p.csLowerIndex << "\n"
                << "  csFixedIndex = " << p.csFixedIndex << "\n"
                << "  csUpperIndex = " << p.csUpperIndex << "\n";
}
