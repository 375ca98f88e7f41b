/*
 * Scores a red-eye candidate in two stages from its stored measurements. Stage 1 turns peak,
 * colour, size and shape into fuzzy factors and multiplies them; stage 2 multiplies that result by
 * factors for the correlations and sigma, so it must run after stage 1. Separately, each stage
 * copies its measurements into a feature vector and compares its likelihood under two cluster
 * models to get a discriminant. Limits, colour table and models come from a parameter set that
 * candidates point to but do not own, so it must outlive them.
 */
#include "RE_Candidate.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <new>

#include "RE_Fuzzy.h"
#include "RE_Parameters.h"

namespace RE_Candidate_file {

// Gives the vector the bounds 0..upper and fills it with zeros. The status is written only on
// failure, so one variable starting at 0 can collect the outcome of several calls.
void sizeVector(RE_Vector &v, std::int32_t upper, std::int32_t &status) {
  v.Release();
  v.lower = 0;
  v.upper = upper;
  if (v.Allocate() != 0) {
    status = -1;
    return;
  }
  std::fill(v.data, v.data + v.count, 0.0);
}

void zero(RE_Vector &v) {
  if (v.data != nullptr) std::fill(v.data, v.data + v.count, 0.0);
}

// The defect models compare a vector's likelihood under the red-eye
// clusters with the one under the clusters of everything else.
double discriminantOf(const RE_ClusterModel &yes, const RE_ClusterModel &no, const RE_Vector &features) {
  // Maps the score difference into 0..1: equal scores give 0.5, and a lead of 20 for the red-eye
  // clusters gives (tanh(1) + 1) / 2, about 0.88.
  return (std::tanh(0.05 * (yes.score(features) - no.score(features))) + 1.0) / 2.0;
}

}  // namespace RE_Candidate_file

RE_Candidate::RE_Candidate() { Reset(); }

RE_Candidate::RE_Candidate(const RE_Parameters *set) {
  Reset();
  Bind(set);
}

RE_Candidate::RE_Candidate(const RE_Candidate &other) {
  Reset();
  *this = other;
}

void RE_Candidate::Reset() {
  parameters = nullptr;
  detectionImageSize[0] = detectionImageSize[1] = 0;
  number = 0;
  satPosition[0] = satPosition[1] = 0;
  peakPosition[0] = peakPosition[1] = 0;
  center[0] = center[1] = 0.0;
  seed[0] = seed[1] = 0;
  eye[0] = eye[1] = 0;
  for (int a = 0; a < 3; ++a) yhs[a] = sigmaYhs[a] = 0.0;
  jpf = peak = size = defectAspectRatio = defectFit = sigma = corr = 0.0;
  sPeak = sColor = sDefectAspectRatio = sDefectFit = sSize = sSigma = sCorr = sZCorr = 0.0;
  score1 = score2 = discriminant1 = discriminant2 = 0.0;
  noRedeyePixels = maxRedeyePixels = 0;
  whichGrowMethod = 0;
}

std::int32_t RE_Candidate::Bind(const RE_Parameters *set) {
  parameters = set;
  std::int32_t status = 0;
  // The upper bounds are the highest indices used: zcorr holds zones 1 to 3, and Fill_Features
  // writes up to 10 and 14. The pointer stays bound even when an allocation fails, so the caller
  // has to check the status.
  RE_Candidate_file::sizeVector(zcorr, 3, status);
  RE_Candidate_file::sizeVector(features1, 10, status);
  RE_Candidate_file::sizeVector(features2, 14, status);
  return status;
}

void RE_Candidate::Clear() {
  // Reset nulls the parameter pointer, so it is saved and put back. The pixel list is not touched
  // here.
  const RE_Parameters *set = parameters;
  Reset();
  parameters = set;
  RE_Candidate_file::zero(zcorr);
  RE_Candidate_file::zero(features1);
  RE_Candidate_file::zero(features2);
}

void RE_Candidate::Release() {
  pixelList.Release();
  zcorr.Release();
  features1.Release();
  features2.Release();
}

// Copies the fields that manage no memory; the parameter pointer is shared, not duplicated. A new
// scalar has to be added here and in Reset, or copies will miss it.
void RE_Candidate::copyScalars(const RE_Candidate &o) {
  parameters = o.parameters;
  std::copy_n(o.detectionImageSize, 2, detectionImageSize);
  number = o.number;
  std::copy_n(o.satPosition, 2, satPosition);
  std::copy_n(o.peakPosition, 2, peakPosition);
  std::copy_n(o.center, 2, center);
  std::copy_n(o.seed, 2, seed);
  std::copy_n(o.eye, 2, eye);
  std::copy_n(o.yhs, 3, yhs);
  std::copy_n(o.sigmaYhs, 3, sigmaYhs);
  jpf = o.jpf;
  peak = o.peak;
  size = o.size;
  defectAspectRatio = o.defectAspectRatio;
  defectFit = o.defectFit;
  sigma = o.sigma;
  corr = o.corr;
  sPeak = o.sPeak;
  sColor = o.sColor;
  sDefectAspectRatio = o.sDefectAspectRatio;
  sDefectFit = o.sDefectFit;
  sSize = o.sSize;
  sSigma = o.sSigma;
  sCorr = o.sCorr;
  sZCorr = o.sZCorr;
  score1 = o.score1;
  score2 = o.score2;
  discriminant1 = o.discriminant1;
  discriminant2 = o.discriminant2;
  noRedeyePixels = o.noRedeyePixels;
  maxRedeyePixels = o.maxRedeyePixels;
  whichGrowMethod = o.whichGrowMethod;
}

RE_Candidate &RE_Candidate::operator=(const RE_Candidate &other) {
  if (this == &other) return *this;
  copyScalars(other);
  // An unbound vector or table stays unbound in the copy.
  if (other.zcorr.data != nullptr) zcorr = other.zcorr; else zcorr.Release();
  if (other.features1.data != nullptr) features1 = other.features1; else features1.Release();
  if (other.features2.data != nullptr) features2 = other.features2; else features2.Release();
  if (other.pixelList.cells != nullptr) pixelList = other.pixelList; else pixelList.Release();
  return *this;
}

RE_Candidate *RE_Candidate::New_Array(const RE_Parameters *set) {
  if (set == nullptr) return nullptr;
  // The detector stops scanning once the list is full, so a limit below 1
  // still gets room for the one candidate that fills it.
  const std::int32_t count = std::max<std::int32_t>(1, set->MaxCandidates);
  auto *array = new (std::nothrow) RE_Candidate[static_cast<std::size_t>(count)];
  if (array == nullptr) return nullptr;
  for (std::int32_t i = 0; i < count; ++i)
    if (array[i].Bind(set) != 0) {
      // Runs each element's destructor, which releases the vectors bound so far.
      delete[] array;
      return nullptr;
    }
  return array;
}

// Each result is a product, so a single factor of 0 rejects the candidate whatever the others are.
// Kind 2 reads the stored score1 and does not recompute it: after Clear it stays 0 until kind 1
// has run.
double RE_Candidate::Score(std::int32_t kind) {
  if ((kind != 1 && kind != 2) || parameters == nullptr) return 0.0;
  const RE_Parameters &p = *parameters;
  if (kind == 1) {
    sPeak = Fuzzy_Rising(peak, p.nPeak[0], p.nPeak[1]);
    // The table value is only recorded; the colour factor in score1 comes from the saturation
    // yhs[2] alone.
    jpf = p.REColor.Lookup(yhs[0], yhs[1], yhs[2]);
    sColor = Fuzzy_Rising(yhs[2], p.nSat[0], p.nSat[1]);
    sSize = Fuzzy_Triangle(size, p.nSize[0], p.nSize[1], p.nSize[2]);
    sDefectAspectRatio = Fuzzy_Falling(defectAspectRatio, p.nAspectRatio[0], p.nAspectRatio[1]);
    sDefectFit = Fuzzy_Rising(defectFit, p.nFit[0], p.nFit[1]);
    score1 = sDefectFit * sSize * sDefectAspectRatio * sColor * sPeak;
    return score1;
  }
  sSigma = Fuzzy_Triangle(sigma, p.nSigma[0], p.nSigma[1], p.nSigma[2]);
  sCorr = Fuzzy_Rising(corr, p.nCorr[0], p.nCorr[1]);
  const double z1 = zcorr.Contains(1) ? zcorr[1] : 0.0;
  const double z2 = zcorr.Contains(2) ? zcorr[2] : 0.0;
  const double z3 = zcorr.Contains(3) ? zcorr[3] : 0.0;
  // The better of the outer zones 1 and 3 is added to zone 2: correlations 0.3, 0.6 and 0.5 give
  // 0.5 + 0.6 = 1.1. The maximum can hide a -2 in one outer zone, which is why each zone is tested
  // separately afterwards.
  sZCorr = Fuzzy_Rising(std::max(z1, z3) + z2, p.nZCorr[0], p.nZCorr[1]);
  // -2 marks a zone without contrast: no eye there.
  if (z1 == -2.0 || z2 == -2.0 || z3 == -2.0) sZCorr = 0.0;
  score2 = score1 * sCorr * sZCorr * sSigma;
  return score2;
}

void RE_Candidate::Fill_Features(std::int32_t kind) {
  // An invalid kind also selects features2 here, but the next line returns before anything is
  // written.
  RE_Vector &f = kind == 1 ? features1 : features2;
  if ((kind != 1 && kind != 2) || f.data == nullptr) return;
  // Slot 0 stays 0 so that features count from 1. The order matters because position alone
  // identifies a feature: sigmaYhs[2] sits at 5, ahead of sigmaYhs[0] and sigmaYhs[1] at 6 and 7.
  const double values[] = {0.0,         peak,        yhs[0],      yhs[1], yhs[2], sigmaYhs[2],
                           sigmaYhs[0], sigmaYhs[1], size,        defectAspectRatio, defectFit};
  for (std::int32_t i = 0; i <= 10; ++i) f[i] = values[i];
  // Kind 2 keeps the ten features of kind 1 and appends four at 11 to 14, with the zones reduced
  // as in Score.
  if (kind == 2) {
    const double z1 = zcorr.Contains(1) ? zcorr[1] : 0.0;
    const double z3 = zcorr.Contains(3) ? zcorr[3] : 0.0;
    f[11] = sigma;
    f[12] = corr;
    f[13] = zcorr.Contains(2) ? zcorr[2] : 0.0;
    f[14] = std::max(z1, z3);
  }
}

double RE_Candidate::Discriminant(std::int32_t kind) {
  if ((kind != 1 && kind != 2) || parameters == nullptr) return 0.0;
  const RE_Parameters &p = *parameters;
  // A reference, so the returned value is also stored in the candidate.
  double &d = kind == 1 ? discriminant1 : discriminant2;
  // In training the discriminant is fixed at 1 and the cluster models are not consulted; the
  // feature vectors are left unfilled, so a caller that needs them must call Fill_Features itself.
  if (p.Training != 0) {
    d = 1.0;
    return d;
  }
  Fill_Features(kind);
  d = kind == 1 ? RE_Candidate_file::discriminantOf(p.DefectClusters1, p.NonDefectClusters1, features1)
                : RE_Candidate_file::discriminantOf(p.DefectClusters2, p.NonDefectClusters2, features2);
  return d;
}

std::ostream &RE_Candidate::Print(std::ostream &out) const {
  const auto w = [](int width) { return std::setw(width); };
  // Falls back to 0 for an index the vector does not hold, so a candidate without a bound zcorr
  // can still be printed.
  const auto z = [this](std::int32_t i) { return zcorr.Contains(i) ? zcorr[i] : 0.0; };
  // The cast drops the fraction: a centre at 12.7 prints as 12.
  out << " Number " << w(5) << number << " Center " << w(5) << static_cast<long>(center[0]) << w(5)
      << static_cast<long>(center[1]) << " Peak " << w(5) << peakPosition[0] << w(5) << peakPosition[1];
  out << "\n Sat " << w(5) << satPosition[0] << w(5) << satPosition[1] << " Seed " << w(5) << seed[0] << w(5)
      << seed[1] << " DetectionImageSize " << w(5) << detectionImageSize[0] << w(5) << detectionImageSize[1]
      << " Eye " << w(5) << eye[0] << w(5) << eye[1];
  out << "\n YHS " << w(9) << yhs[0] << w(9) << yhs[1] << w(9) << yhs[2] << " Sigma YHS " << w(9) << sigmaYhs[0]
      << w(9) << sigmaYhs[1] << w(9) << sigmaYhs[2];
  out << "\n Peak " << w(7) << peak << " JPF " << w(9) << jpf;
  out << "\n Size " << w(6) << size << " DefectAspectRatio " << w(10) << defectAspectRatio << " DefectFit " << w(10)
      << defectFit;
  out << "\n Sigma " << w(10) << sigma << " Corr " << w(12) << corr;
  out << "\n ZCorr " << w(12) << z(1) << w(12) << z(2) << w(12) << z(3);
  out << "\n NoRedeyePixels " << w(7) << noRedeyePixels << " MaxRedeyePixels " << w(7) << maxRedeyePixels
      << " WhichGrowMethod " << w(7) << whichGrowMethod;
  out << "\n sPeak " << w(7) << sPeak << " sColor " << w(7) << sColor << " sSize " << w(7) << sSize;
  out << "\n sDefectAspectRatio " << w(7) << sDefectAspectRatio << " sDefectFit " << w(7) << sDefectFit;
  out << "\n Score1 " << w(7) << score1 << " Discriminant1 " << w(7) << discriminant1;
  out << "\n sSigma " << w(7) << sSigma << " sCorr " << w(7) << sCorr << " sZCorr " << w(7) << sZCorr;
  out << "\n Score2 " << w(7) << score2 << " Discriminant2 " << w(7) << discriminant2;
  out.flush();
  return out;
}
