/*
 * Judges whether two candidates make a plausible pair of eyes. Measure copies both and derives the
 * geometry and the differences; Find_Orientation, Separation_Possible, Score_Pair and
 * Fill_Features then work from those stored values, so Measure has to come first, and
 * Find_Orientation before anything that depends on the orientation. Score_Pair multiplies fuzzy
 * terms into one score, while Discriminant compares the feature vector with two cluster models.
 * The limits and models come from a parameter set that is pointed to, not owned.
 */
#include "RE_EyePair.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "RE_Fuzzy.h"
#include "RE_Parameters.h"

namespace RE_EyePair_file {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Marks a pair as not yet verified, distinct from the 0 that Verify_Face stores when a
// verification cannot run.
constexpr double kNoVerification = -10000.0;
constexpr std::int32_t kLastFeature = 21;

// |a - b| / (a + b); two zeros are as alike as two values can be, so they
// give 0 instead of a division by zero.
double relativeDifference(double a, double b) {
  // For values that are not negative the result lies between 0 and 1: 30 and 10 give 20 / 40 =
  // 0.5.
  const double sum = a + b;
  return sum == 0.0 ? 0.0 : std::fabs(a - b) / sum;
}

// An index outside the vector's bounds reads as 0 instead of touching memory beyond it.
double feature(const RE_Vector &v, std::int32_t i) { return v.Contains(i) ? v[i] : 0.0; }

}  // namespace RE_EyePair_file

RE_EyePair::RE_EyePair() : parameters(nullptr) { Reset(); }

RE_EyePair::RE_EyePair(const RE_Parameters *set) : parameters(nullptr) {
  Reset();
  Bind(set);
}

// Reset gives the plain members defined values first; the assignment then does the copying.
RE_EyePair::RE_EyePair(const RE_EyePair &other) : parameters(nullptr) {
  Reset();
  *this = other;
}

void RE_EyePair::Reset() {
  pairNumber = -1;
  orientation = 0;
  distance = separation = tilt = 0.0;
  conSize = conColor = conSigma = 0.0;
  lSizeToPupil = rSizeToPupil = 0.0;
  sSeparation = sConSize = sConColor = sConSigma = 0.0;
  sLSizeToPupil = sRSizeToPupil = 0.0;
  faceVerifier = RE_EyePair_file::kNoVerification;
  sFaceVerifier = 0.0;
  discriminant = score = combinedScore = 0.0;
  if (features.data != nullptr) std::fill(features.data, features.data + features.count, 0.0);
}

// Keeps the pointer, so the parameter set must outlive this pair. Both candidates are bound even
// if the first one fails, and earlier features are dropped and start again as zeros.
std::int32_t RE_EyePair::Bind(const RE_Parameters *set) {
  parameters = set;
  std::int32_t status = 0;
  if (leftDefect.Bind(set) != 0) status = -1;
  if (rightDefect.Bind(set) != 0) status = -1;
  features.Release();
  features.lower = 0;
  features.upper = RE_EyePair_file::kLastFeature;
  if (features.Allocate() != 0) return -1;
  std::fill(features.data, features.data + features.count, 0.0);
  return status;
}

RE_EyePair &RE_EyePair::operator=(const RE_EyePair &o) {
  if (this == &o) return *this;
  parameters = o.parameters;
  leftDefect = o.leftDefect;
  rightDefect = o.rightDefect;
  pairNumber = o.pairNumber;
  orientation = o.orientation;
  distance = o.distance;
  separation = o.separation;
  tilt = o.tilt;
  conSize = o.conSize;
  conColor = o.conColor;
  conSigma = o.conSigma;
  lSizeToPupil = o.lSizeToPupil;
  rSizeToPupil = o.rSizeToPupil;
  sSeparation = o.sSeparation;
  sConSize = o.sConSize;
  sConColor = o.sConColor;
  sConSigma = o.sConSigma;
  sLSizeToPupil = o.sLSizeToPupil;
  sRSizeToPupil = o.sRSizeToPupil;
  faceVerifier = o.faceVerifier;
  sFaceVerifier = o.sFaceVerifier;
  // A source without feature storage leaves this pair without it too, and Fill_Features then
  // returns early.
  if (o.features.data != nullptr) features = o.features; else features.Release();
  discriminant = o.discriminant;
  score = o.score;
  combinedScore = o.combinedScore;
  return *this;
}

void RE_EyePair::Measure(const RE_Candidate &left, const RE_Candidate &right) {
  namespace f = RE_EyePair_file;
  leftDefect = left;
  rightDefect = right;
  const RE_Candidate &L = leftDefect, &R = rightDefect;
  // Difference over mean size, from 0 for equal sizes up to 2: sizes 30 and 10 give 20 * 2 / 40 =
  // 1.
  conSize = std::fabs(L.size - R.size) * 2.0 / (L.size + R.size);
  // Two zero sizes make the division above 0 / 0, which is NaN; it is replaced by 0, meaning no
  // difference.
  if (L.size + R.size == 0.0) conSize = 0.0;
  conColor = f::relativeDifference(L.yhs[2], R.yhs[2]) + f::relativeDifference(L.yhs[1], R.yhs[1]);
  // Two thirds brings the sum of three terms to the range of the two-term colour measure: three
  // terms of 1 give 2.
  conSigma = (f::relativeDifference(L.sigmaYhs[1], R.sigmaYhs[1]) + f::relativeDifference(L.sigmaYhs[2], R.sigmaYhs[2]) +
              f::relativeDifference(L.sigmaYhs[0], R.sigmaYhs[0])) *
             0.6666666666666666;
  // The vertical difference is taken left minus right because rows count downwards, so the tilt is
  // positive when the right eye is higher. Left (100, 120) and right (140, 80) give atan2(40, 40),
  // or 45 degrees.
  tilt = std::atan2(L.center[1] - R.center[1], R.center[0] - L.center[0]) * f::kDegreesPerRadian;
  distance = std::hypot(R.center[0] - L.center[0], R.center[1] - L.center[1]);
  // Without parameters the three ratios below keep their earlier values.
  if (parameters == nullptr) return;
  // The square root turns an area into a length, so the ratio does not depend on the picture's
  // scale; 1 means exactly the expected size for this eye distance.
  lSizeToPupil = std::sqrt(L.size) / distance / parameters->SizeToPupil;
  rSizeToPupil = std::sqrt(R.size) / distance / parameters->SizeToPupil;
  separation = distance / parameters->AimEyeDistance;
}

// Tests the tilt that Measure stored against 0, -90, 180 and 90 degrees in turn. Without
// parameters the tolerance is 0, so only an exact angle passes.
std::int16_t RE_EyePair::Find_Orientation() {
  const double maxTilt = parameters != nullptr ? parameters->MaxTilt : 0.0;
  const double *l = leftDefect.center, *r = rightDefect.center;
  // The first test that holds wins, which matters once MaxTilt reaches 45 and neighbouring ranges
  // meet. The comparison of centres ties each range to the matching side.
  if (l[0] < r[0] && std::fabs(tilt) <= maxTilt)
    orientation = 1;
  else if (l[1] < r[1] && std::fabs(tilt + 90.0) <= maxTilt)
    orientation = 2;
  else if (l[0] > r[0] && 180.0 - std::fabs(tilt) <= maxTilt)
    orientation = 3;
  else if (l[1] > r[1] && std::fabs(tilt - 90.0) <= maxTilt)
    orientation = 4;
  else
    orientation = 0;
  return orientation;
}

double RE_EyePair::Selection_Tilt() const {
  switch (orientation) {
    case 2: return tilt + 90.0;
    // Tilts near 180 can carry either sign, so each is turned towards 0 from its own side: 175
    // becomes -5 and -175 becomes 5.
    case 3: return tilt >= 0.0 ? tilt - 180.0 : tilt + 180.0;
    case 4: return tilt - 90.0;
    default: return tilt;
  }
}

// Evaluates the same term as sSeparation in Score_Pair but stores nothing; false means that the
// pair score would have a zero factor.
bool RE_EyePair::Separation_Possible() const {
  if (parameters == nullptr) return false;
  const double *n = parameters->nSeparation;
  return Fuzzy_Triangle(separation, n[0], n[1], n[2]) != 0.0;
}

double RE_EyePair::Score_Pair() {
  if (parameters == nullptr) return score = 0.0;
  const RE_Parameters &p = *parameters;
  sSeparation = Fuzzy_Triangle(separation, p.nSeparation[0], p.nSeparation[1], p.nSeparation[2]);
  sConSize = Fuzzy_Falling(conSize, p.nConSize[0], p.nConSize[1]);
  sConColor = Fuzzy_Falling(conColor, p.nConColor[0], p.nConColor[1]);
  sConSigma = Fuzzy_Falling(conSigma, p.nConSigma[0], p.nConSigma[1]);
  sLSizeToPupil = Fuzzy_Triangle(lSizeToPupil, p.nSizeToPupil[0], p.nSizeToPupil[1], p.nSizeToPupil[2]);
  sRSizeToPupil = Fuzzy_Triangle(rSizeToPupil, p.nSizeToPupil[0], p.nSizeToPupil[1], p.nSizeToPupil[2]);
  // The mean of both candidate scores is scaled by every term, so a single 0 rejects the pair.
  // Scores 0.8 and 0.6 with one term at 0.5 and the others at 1 give 0.35.
  score = 0.5 * (leftDefect.score2 + rightDefect.score2) * sSeparation * sConSize * sConColor * sConSigma *
          sLSizeToPupil * sRSizeToPupil;
  return score;
}

void RE_EyePair::Fill_Features() {
  namespace f = RE_EyePair_file;
  if (features.data == nullptr) return;
  // Both candidate copies refresh their own features first, since the averages below read
  // features2 from them.
  leftDefect.Fill_Features(2);
  rightDefect.Fill_Features(2);
  features[0] = 0.0;
  // The sum is halved even if one side lacks the entry: 4 and a missing value give 2.
  for (std::int32_t k = 1; k <= 14; ++k)
    features[k] = (f::feature(rightDefect.features2, k) + f::feature(leftDefect.features2, k)) * 0.5;
  features[15] = conSize;
  features[16] = conColor;
  features[17] = conSigma;
  features[18] = lSizeToPupil;
  features[19] = rSizeToPupil;
  features[20] = separation;
  switch (orientation) {
    case 2: features[21] = std::fabs(tilt + 90.0); break;
    case 3: features[21] = tilt >= 0.0 ? tilt - 180.0 : tilt + 180.0; break;
    case 4: features[21] = std::fabs(tilt - 90.0); break;
    default: features[21] = std::fabs(tilt); break;
  }
}

double RE_EyePair::Discriminant() {
  if (parameters == nullptr) return discriminant = 0.0;
  // In training the clusters are not consulted and every pair gets 1; the features are not filled
  // on this path.
  if (parameters->Training != 0) return discriminant = 1.0;
  Fill_Features();
  const double pair = parameters->PairClusters.score(features);
  const double other = parameters->NonPairClusters.score(features);
  // Maps the difference of the cluster scores to 0..1, with 0.5 for a tie. A lead of 100 for the
  // pair clusters gives (tanh(1) + 1) / 2, about 0.88.
  discriminant = (std::tanh(0.01 * (pair - other)) + 1.0) * 0.5;
  return discriminant;
}

std::ostream &RE_EyePair::Print(std::ostream &out) const {
  // A set width holds for the next output item only, so it is repeated before each number.
  const auto w = [](int width) { return std::setw(width); };
  out << "\n\n Left_Defect " << leftDefect << "\n\n Right_Defect " << rightDefect;
  out << "\n\n Pair " << w(7) << pairNumber << " Orientation " << w(4) << orientation;
  out << "\n Distance " << w(12) << distance << " Separation " << w(12) << separation << " Tilt " << w(12) << tilt;
  out << "\n ConSize " << w(7) << conSize << " ConColor " << w(7) << conColor << " ConSigma " << w(7) << conSigma;
  out << "\n LSizeToPupil " << w(7) << lSizeToPupil << " RSizeToPupil " << w(7) << rSizeToPupil << " FaceVerifier "
      << w(7) << faceVerifier;
  out << "\n sSeparation " << w(7) << sSeparation << " sLSizeToPupil " << w(7) << sLSizeToPupil << " sRSizeToPupil "
      << w(7) << sRSizeToPupil;
  out << "\n sConSize " << w(7) << sConSize << " sConColor " << w(7) << sConColor << " sConSigma " << w(7)
      << sConSigma << " sFaceVerifier " << w(7) << sFaceVerifier;
  out << "\n Score " << w(7) << score << " CombinedScore " << w(7) << combinedScore << " Discriminant " << w(7)
      << discriminant << "\n";
  return out;
}
