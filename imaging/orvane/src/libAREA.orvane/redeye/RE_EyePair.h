// Two red-eye candidates taken as the left and right eye of one face: how
// far apart and how tilted they are, how alike in size and colour, the
// score terms of those measures, the pair score and the pair/non-pair
// discriminant, and what the face verifier made of them.
#pragma once

#include <cstdint>
#include <ostream>

#include "RE_Candidate.h"
#include "RE_Vector.h"

class RE_Parameters;

class RE_EyePair {
 public:
  RE_EyePair();
  explicit RE_EyePair(const RE_Parameters *parameters);
  RE_EyePair(const RE_EyePair &other);
  RE_EyePair &operator=(const RE_EyePair &other);
  ~RE_EyePair() = default;

  // Measures, scores and features back to 0 before the next pair; the
  // candidate copies stay until overwritten.
  void Reset();
  // Binds both candidate copies and sizes `features` to 0..21; 0, or -1
  // when a vector cannot be allocated.
  std::int32_t Bind(const RE_Parameters *parameters);

  // Copies both candidates and computes the geometric and consistency
  // measures.
  void Measure(const RE_Candidate &left, const RE_Candidate &right);
  // Orientation 1 to 4 from the centres and the tilt, 0 when no test
  // holds; stored and returned.
  std::int16_t Find_Orientation();
  // The tilt the orientation turns into a landscape tilt.
  double Selection_Tilt() const;
  bool Separation_Possible() const;
  double Score_Pair();
  void Fill_Features();
  double Discriminant();
  std::ostream &Print(std::ostream &out) const;

  const RE_Parameters *parameters;
  RE_Candidate leftDefect;
  RE_Candidate rightDefect;
  std::int32_t pairNumber;
  std::int16_t orientation;
  double distance;
  double separation;
  double tilt;
  double conSize;
  double conColor;
  double conSigma;
  double lSizeToPupil, rSizeToPupil;
  double sSeparation;
  double sConSize, sConColor, sConSigma;
  double sLSizeToPupil, sRSizeToPupil;
  double faceVerifier;
  double sFaceVerifier;
  RE_Vector features;
  double discriminant;
  double score;
  double combinedScore;
};

inline std::ostream &operator<<(std::ostream &out, const RE_EyePair &pair) { return pair.Print(out); }
