#include "IrisPair.h"

#include <algorithm>
#include <cmath>

#include "RE_Parameters.h"

namespace IrisPairFile {

constexpr double kScoreTable[] = {0, 0, 0.33, 0.65, 0.7, 0.73, 0.78, 0.84, 0.85, 0.95};
constexpr double kRatioTable[] = {0, 0.04, 0.1, 0.22, 0.44, 0.63, 0.81};
constexpr double kColorTable[] = {1.0, 0.88, 0.74, 0.67, 0.6, 0.5, 0.33, 0.15, 0};
constexpr double kSingleA[] = {0, 0, 0.43, 0.67, 0.77, 0.8, 0.86, 0.9, 0.95, 1.0};
constexpr double kSingleB[] = {0.16, 0.55, 0.67, 0.77, 0.8, 0.76, 0.74, 0.66, 0.45, 0.45};

// Truncates towards zero and clamps into the table; a value that is not a
// number (a zero colour class width) takes the first entry.
template <std::size_t N>
double lookUp(const double (&table)[N], double v) {
  if (!(v >= 1.0)) return table[0];
  if (v >= static_cast<double>(N - 1)) return table[N - 1];
  return table[static_cast<std::size_t>(v)];
}

// Geometric mean, zero when either factor is zero.
double geometricMean(double p, double q) {
  if (p <= 0.0 || q <= 0.0) return 0.0;
  return std::exp((std::log(p) + std::log(q)) / 2.0);
}

}  // namespace IrisPairFile

void IrisPair::Classify(const RE_Parameters &parameters) {
  namespace f = IrisPairFile;
  // Integer scores: the division truncates towards zero like the table index.
  scoreProb = f::lookUp(f::kScoreTable, static_cast<double>((std::min(eye1.score, eye2.score) - 150) / 300));

  const double r1 = eye1.iris.Radius();
  const double r2 = eye2.iris.Radius();
  const double ratio = r1 <= r2 ? r1 / std::max(r2, 1.0) : r2 / std::max(r1, 1.0);
  ratioProb = f::lookUp(f::kRatioTable, (ratio - 0.675) * 20.0);

  const double dr = eye1.rIris - eye2.rIris;
  const double dg = eye1.gIris - eye2.gIris;
  const double db = eye1.bIris - eye2.bIris;
  colorDistance = std::sqrt(dr * dr + dg * dg + db * db);
  colorProb = f::lookUp(f::kColorTable, (colorDistance - parameters.Iris_colorOffset) / parameters.Iris_colorDelta);

  if (colorProb == 0.0 || scoreProb == 0.0 || ratioProb == 0.0)
    pairProb = 0.0;
  else
    pairProb = std::pow(colorProb * scoreProb * ratioProb, 1.0 / 3.0);

  if (pairProb >= pairHigh)
    trimClass1 = trimClass2 = kLimitToPupil;
  else if (pairProb >= pairLow)
    trimClass1 = trimClass2 = kLimitToIris;
  else
    trimClass1 = trimClass2 = kNoLimit;

  if (trimClass1 >= kLimitToPupil || parameters.Iris_classifySingleCircles == 0) return;

  // Each eye's own score selects its "good circle" entry and the other
  // eye's score its "partner" entry.
  const double i1 = static_cast<double>(eye1.score / 300);
  const double i2 = static_cast<double>(eye2.score / 300);
  const double g1 = f::geometricMean(f::lookUp(f::kSingleA, i1), f::lookUp(f::kSingleB, i2));
  const double g2 = f::geometricMean(f::lookUp(f::kSingleA, i2), f::lookUp(f::kSingleB, i1));
  const auto promote = [this](double g, std::int32_t &trimClass) {
    if (g > singleHigh)
      trimClass = kLimitToPupil;
    else if (g > singleLow)
      trimClass = kLimitToIris;
  };
  if (g2 > g1)
    promote(g2, trimClass2);
  else
    promote(g1, trimClass1);
}

void IrisPair::Set_Eye_Stats(const IrisStats &stats) {
  IrisStats &eye = Current_Eye();
  eye.numPixels = stats.numPixels;
  eye.rPupil = stats.rPupil;
  eye.gPupil = stats.gPupil;
  eye.bPupil = stats.bPupil;
  eye.rIris = stats.rIris;
  eye.gIris = stats.gIris;
  eye.bIris = stats.bIris;
  eye.stdOrig = stats.stdOrig;
  eye.stdEye = stats.stdEye;
}
