// One candidate eye pair of a skin region: copies of its two candidates,
// their geometry and consistency measures, the score terms, the pair
// discriminant and the face-verifier result. The region record keeps the
// winning pair; the pair search fills it.
#pragma once

#include <cstdint>
#include <ostream>

#include "RE_Candidate.h"
#include "RE_Vector.h"

class RE_Parameters;

class RE_EyePair {
 public:
  RE_EyePair();
  RE_EyePair(const RE_EyePair &other) = default;
  RE_EyePair &operator=(const RE_EyePair &other) = default;

  // Binds both candidate copies and sizes the features over 0..21.
  void Bind(const RE_Parameters *parameters);
  // Measures, score terms and results back to their start values; the
  // candidate copies stay.
  void Reset();
  void Fill_Features();
  double Discriminant();
  std::ostream &Print(std::ostream &out) const;

  const RE_Parameters *parameters;
  RE_Candidate leftDefect;
  RE_Candidate rightDefect;
  std::int32_t pairNumber;
  std::int16_t orientation;
  double distance, separation, tilt;
  double conSize, conColor, conSigma;
  double lSizeToPupil, rSizeToPupil;
  double sSeparation, sConSize, sConColor, sConSigma, sLSizeToPupil, sRSizeToPupil;
  double faceVerifier, sFaceVerifier;
  RE_Vector features;
  double discriminant;
  double score;
  double combinedScore;
};

inline std::ostream &operator<<(std::ostream &out, const RE_EyePair &pair) { return pair.Print(out); }
