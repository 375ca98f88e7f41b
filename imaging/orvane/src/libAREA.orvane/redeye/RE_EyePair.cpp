#include "RE_EyePair.h"

#include <cmath>
#include <iomanip>

#include "RE_Parameters.h"

RE_EyePair::RE_EyePair() : parameters(nullptr) {
  pairNumber = -1;
  Reset();
}

void RE_EyePair::Bind(const RE_Parameters *set) {
  parameters = set;
  leftDefect.Bind(set);
  rightDefect.Bind(set);
  features = RE_Vector(0, 21);
  for (std::int32_t i = 0; i <= 21 && features.Contains(i); ++i) features[i] = 0.0;
}

void RE_EyePair::Reset() {
  orientation = 0;
  distance = separation = tilt = 0.0;
  conSize = conColor = conSigma = 0.0;
  lSizeToPupil = rSizeToPupil = 0.0;
  sSeparation = sConSize = sConColor = sConSigma = sLSizeToPupil = sRSizeToPupil = 0.0;
  faceVerifier = -10000.0;
  sFaceVerifier = 0.0;
  discriminant = score = combinedScore = 0.0;
  for (std::int32_t i = features.lower; i <= features.upper && features.Contains(i); ++i) features[i] = 0.0;
}

void RE_EyePair::Fill_Features() {
  if (!features.Contains(0) || !features.Contains(21)) return;
  leftDefect.Fill_Features(2);
  rightDefect.Fill_Features(2);
  features[0] = 0.0;
  for (std::int32_t k = 1; k <= 14; ++k) {
    const double l = leftDefect.features2.Contains(k) ? leftDefect.features2[k] : 0.0;
    const double r = rightDefect.features2.Contains(k) ? rightDefect.features2[k] : 0.0;
    features[k] = (r + l) * 0.5;
  }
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
  if (parameters == nullptr) return discriminant;
  if (parameters->Training != 0) {
    discriminant = 1.0;
    return discriminant;
  }
  Fill_Features();
  const double yes = parameters->PairClusters.score(features);
  const double no = parameters->NonPairClusters.score(features);
  discriminant = (std::tanh(0.01 * (yes - no)) + 1.0) * 0.5;
  return discriminant;
}

std::ostream &RE_EyePair::Print(std::ostream &out) const {
  const auto w = [](int width) { return std::setw(width); };
  out << "\n\n Left_Defect " << leftDefect << "\n\n Right_Defect " << rightDefect;
  out << "\n\n Pair " << w(7) << pairNumber << " Orientation " << w(4) << orientation;
  out << "\n Distance " << w(12) << distance << " Separation " << w(12) << separation << " Tilt " << w(12) << tilt;
  out << "\n ConSize " << w(7) << conSize << " ConColor " << w(7) << conColor << " ConSigma " << w(7) << conSigma;
  out << "\n LSizeToPupil " << w(7) << lSizeToPupil << " RSizeToPupil " << w(7) << rSizeToPupil
      << " FaceVerifier " << w(7) << faceVerifier;
  out << "\n sSeparation " << w(7) << sSeparation << " sLSizeToPupil " << w(7) << sLSizeToPupil
      << " sRSizeToPupil " << w(7) << sRSizeToPupil;
  out << "\n sConSize " << w(7) << sConSize << " sConColor " << w(7) << sConColor << " sConSigma " << w(7)
      << sConSigma << " sFaceVerifier " << w(7) << sFaceVerifier;
  out << "\n Score " << w(7) << score << " CombinedScore " << w(7) << combinedScore << " Discriminant " << w(7)
      << discriminant << "\n";
  return out;
}
