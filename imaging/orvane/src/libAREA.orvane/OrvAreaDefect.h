// One eye for the red-eye operations to correct, as the AREA operand
// carries it: where it is, what the defect and the skin around it look
// like, how severe the pair is and how hard to correct.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvFieldVisitor.h"

struct OrvAreaDefect {
  // Tags 201 to 225 of the operand's tag form; the scores and the candidate
  // number stay in the process.
  void fields(OrvFieldVisitor &visitor);

  std::int16_t centerX = 0, centerY = 0;
  std::int16_t imageWidth = 0, imageHeight = 0;
  double defectY = 0.0, defectH = 0.0, defectSat = 0.0;
  double skinY = 0.0, skinH = 0.0, skinSat = 0.0;
  double interEyeDistance = 0.0;
  double correctionLevel = 0.0;
  double indicatorAverageDefectSize = 1.0;
  double indicatorSizeScore = -1.0;
  double indicatorYScore = -1.0;
  double indicatorHScore = -1.0;
  double indicatorSatScore = -1.0;
  double indicatorFitScore = -1.0;
  double indicatorScore = -1.0;
  double ySigma = 0.0, hSigma = 0.0, satSigma = 0.0;
  double defectSize = 0.0;
  double facePrescale = 1.0;
  double defectScore = 0.0;
  double resultScore = 0.0;
  std::int16_t candidateNumber = -1;
  // 0 automatic left eye, 1 automatic right eye, 2 manual, -1 not set.
  std::int32_t defectType = -1;
};

std::ostream &operator<<(std::ostream &stream, const OrvAreaDefect &defect);
