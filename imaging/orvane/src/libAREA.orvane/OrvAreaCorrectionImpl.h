// The body of one automatic AREA correction: where the eye pair and each
// eye lie (as fractions of the analysed image), how each eye is to be
// corrected, the correctors that grew the eyes' defects and the pair's
// severity indicator.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "OrvAreaRect.h"
#include "OrvError.h"
#include "RE_Correct.h"
#include "RE_Indicator.h"

class OrvAreaCorrection;

class OrvAreaCorrectionImpl {
 public:
  explicit OrvAreaCorrectionImpl(OrvAreaCorrection *owner) : owner(owner) {}
  OrvAreaCorrectionImpl(const OrvAreaCorrectionImpl &) = delete;
  OrvAreaCorrectionImpl &operator=(const OrvAreaCorrectionImpl &) = delete;
  ~OrvAreaCorrectionImpl();

  // Only automatic corrections answer; for them neither can fail.
  OrvErrorPtr getAutomaticIsCanceled(bool &left, bool &right) const;
  OrvErrorPtr getAutomaticCorrectionLevels(float &left, float &right) const;
  std::ostream &print(std::ostream &stream) const;

  OrvAreaCorrection *owner;
  std::uint8_t automatic = 1;
  std::uint8_t cancelled = 0;
  OrvAreaRect rectangle;
  float seedX = 0.0f, seedY = 0.0f;
  RE_Correct<std::int16_t> leftCorrector;
  std::uint8_t leftCancelled = 0;
  OrvAreaRect leftRectangle;
  float leftLevel = 0.0f;
  RE_Correct<std::int16_t> rightCorrector;
  std::uint8_t rightCancelled = 0;
  OrvAreaRect rightRectangle;
  float rightLevel = 0.0f;
  float rightSeedX = 0.0f, rightSeedY = 0.0f;
  double facePrescale = 1.0;
  std::unique_ptr<RE_Indicator> indicator;
  double leftYSigma = 0.0, leftHSigma = 0.0, leftSatSigma = 0.0, leftSize = 0.0;
  double rightYSigma = 0.0, rightHSigma = 0.0, rightSatSigma = 0.0, rightSize = 0.0;
};

std::ostream &operator<<(std::ostream &stream, const OrvAreaRect &rectangle);
