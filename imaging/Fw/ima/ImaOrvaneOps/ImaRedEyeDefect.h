// One red eye as the advanced red-eye operations pass it from detection to
// correction: where it was found and in how large a picture, the colours of
// the defect and of the skin around it, the detector's scores, and what
// the correction measured of the eye's iris (filled for eyes of a pair).
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "IrisStats.h"

struct ImaRedEyeDefect {
  // 0 first eye of a pair (the next record is its partner), 1 second eye,
  // 2 single defect, -1 unknown.
  enum Type : std::int32_t { kUnknown = -1, kFirstOfPair = 0, kSecondOfPair = 1, kSingle = 2 };

  std::int16_t x_center = 0;
  std::int16_t y_center = 0;
  std::int16_t x_size = 0;
  std::int16_t y_size = 0;
  double Y_defect = 0.0;
  double H_defect = 0.0;
  double Sat_defect = 0.0;
  double Y_skin = 0.0;
  double H_skin = 0.0;
  double Sat_skin = 0.0;
  double interEyeDistance = 0.0;
  std::int32_t defectType = kUnknown;
  std::int16_t whichCandidate = -1;
  std::int16_t whichGrowMethod = -1;
  double Y_sigma = 0.0;
  double H_sigma = 0.0;
  double Sat_sigma = 0.0;
  double DefectSize = 0.0;
  double FacePrescale = 0.0;
  double indicatorAverageDefectSize = -1.0;
  double indicatorSizeScore = -1.0;
  double indicatorYScore = -1.0;
  double indicatorHScore = -1.0;
  double indicatorSatScore = -1.0;
  double indicatorFitScore = -1.0;
  double indicatorScore = -1.0;
  IrisStats irisStats;
  double IrisColorDist = -1.0;
  double IrisColorP = -1.0;
  double IrisMinScoreP = -1.0;
  double IrisRatioP = -1.0;
  double IrisTotalProb = -1.0;
  double IrisEuclideanDistace = -1.0;
  double faceVerifier = 0.0;
  double sFaceVerifier = 0.0;
  std::int16_t CandidateNumber = 0;
  double DefectScore = 0.0;
  double ResultsScore = 0.0;
  std::int16_t Region = 0;
};

using ImaRedEyeDefectList = std::vector<ImaRedEyeDefect>;

// One line per field ("\t\t<label> = <value>"), after a line break; doubles
// with enough digits to read back the same value. A read drops the label
// and "=" before each value; a type other than 0, 1 or 2 reads as -1.
std::ostream &operator<<(std::ostream &stream, const ImaRedEyeDefect &defect);
std::istream &operator>>(std::istream &stream, ImaRedEyeDefect &defect);

// "[" records separated by "," "]"; a text that does not start with "["
// reads as an empty list, and so does a list cut short.
void writeAttributeValue(std::ostream &stream, const ImaRedEyeDefectList &value);
void readAttributeValue(std::istream &stream, ImaRedEyeDefectList &value);
