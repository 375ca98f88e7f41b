/*
 * Sets the defaults of the settings record, checks a record and prints it. The constructor writes
 * only the fields that carry meaning, and cleared() runs it first and then zeroes the rest, so
 * that a bytewise copy has no undefined content. Validation is a separate step that neither of
 * them calls. Printing accepts a record that would not pass it.
 */
#include "OrvDraParams.h"

#include <cstring>

namespace orv_dra_params {

// Maps each position from 0 to 10 onto itself: valueAt(4) takes the second segment and gives 1 +
// (4 - 1) * 1 = 4.
void identity(OrvDraTtcCurve &curve) {
  curve.nPoints = 3;
  curve.x[0] = 0.0f, curve.x[1] = 1.0f, curve.x[2] = 10.0f;
  curve.y[0] = 0.0f, curve.y[1] = 1.0f, curve.y[2] = 10.0f;
  curve.slope[0] = 1.0f, curve.slope[1] = 1.0f, curve.slope[2] = 1.0f;
}

// The words start with the letters OrvDraDPI's scan looks at, so a printed flag reads back as the
// same value.
const char *flag(bool value) { return value ? "true" : "false"; }

void printCurve(std::ostream &stream, const char *name, const OrvDraTtcCurve &curve) {
  stream << "  " << name << " = \n    nPoints = " << curve.nPoints << "\n";
  // The count is printed as stored, but the loop is kept inside the arrays: a count of 250 lists
  // 100 points and a negative one lists none.
  const std::int32_t n = curve.nPoints < 0 ? 0 : (curve.nPoints > OrvDraTtcCurve::kMaxPoints ? OrvDraTtcCurve::kMaxPoints : curve.nPoints);
  for (std::int32_t i = 0; i < n; ++i)
    stream << "    { " << curve.x[i] << ", " << curve.y[i] << ", " << curve.slope[i] << " }\n";
}

}  // namespace orv_dra_params

using namespace orv_dra_params;

// The members are left out of the initialiser list on purpose: only the
// fields below are written.
OrvDraParams::OrvDraParams() {
  maxValue = 4095;
  lowFixedPoint = 1550;
  highFixedPoint = 1550;
  paperMin = 860;
  paperMax = 1900;
  minSlope = 0.5f;
  maxSlope = 1.5f;
  // Gives 4096 / 4 = 1024 coarse bins.
  binFactor = 4;
  bDoAverage = true;
  lumWeighting = 0.5f;
  edgeWeighting = 0.5f;
  bIsBacklit = false;
  bIsFlash = false;
  flashFraction = 0.25f;
  backlitFraction = 0.25f;
  // The four cumulative settings are percentages, which draFindRange multiplies by 0.01, whereas
  // the two fractions above run from 0 to 1.
  startingMinCumPoint = 10.0f;
  cumPctBelowMin = 0.1f;
  startingMaxCumPoint = 90.0f;
  cumPctAboveMax = 0.2f;
  identity(lowNormalTTC);
  identity(highNormalTTC);
  identity(lowBacklitTTC);
  identity(highBacklitTTC);
  identity(lowFrontlitTTC);
  identity(highFrontlitTTC);
}

// The unused bytes and curve entries are cleared after construction: bytes
// written before a constructor runs are not the object's, and the compiler
// may drop them.
OrvDraParams OrvDraParams::cleared() {
  OrvDraParams record;
  std::memset(record.unused10, 0, sizeof record.unused10);
  std::memset(record.unused25, 0, sizeof record.unused25);
  std::memset(record.unused38, 0, sizeof record.unused38);
  for (OrvDraTtcCurve *curve : {&record.lowNormalTTC, &record.highNormalTTC, &record.lowBacklitTTC,
                                &record.highBacklitTTC, &record.lowFrontlitTTC, &record.highFrontlitTTC}) {
    // Starts behind the three points identity() has set. nPoints stays 3, so valueAt does not
    // reach the zeroed entries.
    for (std::int32_t i = 3; i < OrvDraTtcCurve::kMaxPoints; ++i) curve->x[i] = curve->y[i] = curve->slope[i] = 0.0f;
  }
  return record;
}

// Writes `parameter` only on failure; after a return of 0 it still holds what the caller put
// there.
std::int32_t OrvDraParams::validate(const OrvDraParams &r, std::int32_t &parameter) {
  // A NaN fails both comparisons and so counts as out of range.
  const auto within = [](double low, double value, double high) { return low <= value && value <= high; };
  struct Check {
    std::int32_t number;
    bool passes;
  };
  // The numbers follow the order of the fields in the record, counted from 1, and a pair tested
  // together carries the first one's, so a bad paper range is 4. binFactor is tested for at least
  // 1 before the remainder is taken, which keeps a zero from dividing. The weights must add up to
  // exactly 1 as stored: 0.25 and 0.75 pass, while 0.1 and 0.9 as floats miss it by a rounding
  // error and fail.
  const Check checks[] = {
      {1, r.maxValue > 0},
      {2, 0 <= r.lowFixedPoint && r.lowFixedPoint <= r.maxValue},
      {3, r.lowFixedPoint <= r.highFixedPoint && r.highFixedPoint <= r.maxValue},
      {4, 0 <= r.paperMin && r.paperMin <= r.paperMax && r.paperMax <= r.maxValue},
      {6, 0.0f <= r.minSlope && r.minSlope <= r.maxSlope},
      {8, r.binFactor >= 1 && (r.maxValue + 1) % r.binFactor == 0},
      {10, static_cast<double>(r.lumWeighting) + static_cast<double>(r.edgeWeighting) == 1.0},
      {14, within(0.0, r.flashFraction, 1.0)},
      {15, within(0.0, r.backlitFraction, 1.0)},
      {16, within(0.0, r.startingMinCumPoint, 50.0)},
      {17, within(0.0, r.cumPctBelowMin, 25.0)},
      {18, within(50.0, r.startingMaxCumPoint, 100.0)},
      {19, within(0.0, r.cumPctAboveMax, 25.0)},
  };
  // Table order decides which number is reported when several checks fail.
  for (const Check &check : checks) {
    if (!check.passes) {
      parameter = check.number;
      return -1;
    }
  }
  return 0;
}

// The scalar names are the keys the parameter file uses.
std::ostream &OrvDraParams::print(std::ostream &stream, const OrvDraParams &r) {
  stream << "OrvDraParams:\n";
  stream << "  maxValue = " << r.maxValue << "\n";
  stream << "  lowFixedPoint = " << r.lowFixedPoint << "\n";
  stream << "  highFixedPoint = " << r.highFixedPoint << "\n";
  stream << "  paperMin = " << r.paperMin << "\n";
  stream << "  paperMax = " << r.paperMax << "\n";
  stream << "  minSlope = " << r.minSlope << "\n";
  stream << "  maxSlope = " << r.maxSlope << "\n";
  stream << "  binFactor = " << r.binFactor << "\n";
  stream << "  bDoAverage = " << flag(r.bDoAverage) << "\n";
  stream << "  lumWeighting = " << r.lumWeighting << "\n";
  stream << "  edgeWeighting = " << r.edgeWeighting << "\n";
  stream << "  bIsBacklit = " << flag(r.bIsBacklit) << "\n";
  stream << "  bIsFlash = " << flag(r.bIsFlash) << "\n";
  stream << "  flashFraction = " << r.flashFraction << "\n";
  stream << "  backlitFraction = " << r.backlitFraction << "\n";
  stream << "  startingMinCumPoint = " << r.startingMinCumPoint << "\n";
  stream << "  cumPctBelowMin = " << r.cumPctBelowMin << "\n";
  stream << "  startingMaxCumPoint = " << r.startingMaxCumPoint << "\n";
  stream << "  cumPctAboveMax = " << r.cumPctAboveMax << "\n";
  // The points themselves follow each name here, where the parameter file has the name of a curve
  // file.
  printCurve(stream, "lowNormalTTC", r.lowNormalTTC);
  printCurve(stream, "highNormalTTC", r.highNormalTTC);
  printCurve(stream, "lowBacklitTTC", r.lowBacklitTTC);
  printCurve(stream, "highBacklitTTC", r.highBacklitTTC);
  printCurve(stream, "lowFrontlitTTC", r.lowFrontlitTTC);
  printCurve(stream, "highFrontlitTTC", r.highFrontlitTTC);
  return stream;
}
