/*
 * Rates a skin region as a face and keeps its ranked red-eye candidates. Bind attaches the
 * parameters and makes the feature vector; Measure then derives the region's geometry from a mask
 * and calls Discriminant and Score. The caller fills in the box, areas, colour means and jpf
 * before Measure, because these steps read them. Each face owns its candidate array, so copying
 * makes a new array and destruction frees it.
 */
#include "Face.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <new>
#include <utility>

#include "RE_Ellipse.h"
#include "RE_Fuzzy.h"
#include "RE_Parameters.h"

namespace Face_file {

// Faces are compared with the trained clusters more gently than defects:
// their log-likelihoods differ by much more.
double discriminantOf(const RE_ClusterModel &yes, const RE_ClusterModel &no, const RE_Vector &features) {
  // The result lies between 0 and 1, with 0.5 for equal scores. A lead of 20 for the face cluster
  // gives tanh(1) = 0.76 and so 0.88.
  return (std::tanh(0.05 * (yes.score(features) - no.score(features))) + 1.0) / 2.0;
}

// Returns the position after the digits and writes no terminator. If the number does not fit,
// to_chars returns end, so the result never passes the buffer.
char *appendNumber(char *at, char *end, std::int32_t value) { return std::to_chars(at, end, value).ptr; }

}  // namespace Face_file

Face::Face() : candidates(nullptr) { Clear(); }

// The list pointer must be null before the assignment, which deletes whatever it points to.
Face::Face(const Face &other) : candidates(nullptr) {
  Clear();
  *this = other;
}

Face::~Face() {
  delete[] candidates;
  candidates = nullptr;
  Clear();
}

// Drops the candidate pointer without freeing it, so whoever calls this on a face that owns a list
// must delete the list first, as the destructor and the assignment do.
void Face::Clear() {
  parameters = nullptr;
  map = label = rank = 0;
  centerX = centerY = 0;
  left = right = top = bottom = 0;
  meanX = meanY = varY = varX = covXY = 0.0;
  area = imageArea = 0;
  areaFraction = 0.0;
  for (int i = 0; i < 3; ++i) lst[i] = yhs[i] = 0.0;
  major = minor = faceAspectRatio = theta = faceFit = holes = prescale = jpf = offCenter = 0.0;
  sCenter = sAreaFraction = sColor = sAspectRatio = sFit = score = 0.0;
  candidateCount = 0;
  candidates = nullptr;
  discriminant = 0.0;
  std::memset(regionName_, 0, sizeof regionName_);
}

// Copies the plain values, including the borrowed parameters pointer and candidateCount. The
// candidate array and the features are left to operator=, which also corrects the count if the
// array cannot be copied. The name buffer is not copied, since Region_Name rebuilds it. A new
// scalar field must be added here as well as in Clear.
void Face::copyScalars(const Face &o) {
  parameters = o.parameters;
  map = o.map;
  label = o.label;
  rank = o.rank;
  centerX = o.centerX;
  centerY = o.centerY;
  left = o.left;
  right = o.right;
  top = o.top;
  bottom = o.bottom;
  meanX = o.meanX;
  meanY = o.meanY;
  varY = o.varY;
  varX = o.varX;
  covXY = o.covXY;
  area = o.area;
  imageArea = o.imageArea;
  areaFraction = o.areaFraction;
  for (int i = 0; i < 3; ++i) {
    lst[i] = o.lst[i];
    yhs[i] = o.yhs[i];
  }
  major = o.major;
  minor = o.minor;
  faceAspectRatio = o.faceAspectRatio;
  theta = o.theta;
  faceFit = o.faceFit;
  holes = o.holes;
  prescale = o.prescale;
  jpf = o.jpf;
  offCenter = o.offCenter;
  sCenter = o.sCenter;
  sAreaFraction = o.sAreaFraction;
  sColor = o.sColor;
  sAspectRatio = o.sAspectRatio;
  sFit = o.sFit;
  score = o.score;
  candidateCount = o.candidateCount;
  discriminant = o.discriminant;
}

Face &Face::operator=(const Face &other) {
  // Without this test, self-assignment would free the list it is about to copy.
  if (this == &other) return *this;
  delete[] candidates;
  Clear();
  copyScalars(other);
  if (other.candidates != nullptr && other.candidateCount > 0) {
    candidates = new (std::nothrow) RE_Candidate[static_cast<std::size_t>(other.candidateCount)];
    if (candidates == nullptr) {
      // A face without its list must not claim candidates it cannot show.
      candidateCount = 0;
    } else {
      for (std::int32_t i = 0; i < other.candidateCount; ++i) candidates[i] = other.candidates[i];
    }
  } else {
    // A count without a list is dropped to 0, so a copy with a positive count has an array behind
    // it.
    candidateCount = other.candidates != nullptr ? other.candidateCount : 0;
  }
  features = other.features;
  return *this;
}

std::int32_t Face::Bind(const RE_Parameters *set) {
  parameters = set;
  features.Release();
  features.Init();
  // The bounds are set before Allocate, and Fill_Features relies on the same indices 0 to 6.
  features.lower = 0;
  features.upper = 6;
  if (features.Allocate() != 0) return -1;
  for (std::int32_t i = 0; i <= 6; ++i) features[i] = 0.0;
  return 0;
}

std::int32_t Face::Measure(const JImage8 &mask, std::int32_t mapWidth, std::int32_t mapHeight) {
  RE_RegionEllipse ellipse;
  Region_Ellipse(mask, 255, ellipse);
  meanX = ellipse.meanX;
  meanY = ellipse.meanY;
  varY = ellipse.rowVariance;
  varX = ellipse.columnVariance;
  covXY = ellipse.covariance;
  major = ellipse.major;
  minor = ellipse.minor;
  theta = ellipse.angle;
  // The inverse of the covariance puts the row variance on the columns.
  faceFit = Ellipse_Fit_Score(mask, 255, meanX, meanY, varY, varX, covXY);
  // A region without a minor axis gets ratio 0 instead of a division by zero.
  faceAspectRatio = minor != 0.0 ? major / minor : 0.0;
  const double axes = major + minor;
  // The aim is the wanted face width, eye distance times ratio. Prescale divides it by the mean of
  // the two axes: an aim of 100 with axes 120 and 80 gives 1.0.
  const double aim = parameters != nullptr ? parameters->AimEyeDistance * parameters->FaceWidthEyeDistanceRatio : 0.0;
  // A region without extent has no scale: infinitely far from any aim, so
  // the prescale gate refuses it.
  prescale = axes != 0.0 ? aim * 2.0 / axes : std::numeric_limits<double>::infinity();
  // Box and mask positions both start at 1, so one is subtracted: left 11 and meanX 5.5 give 15.5,
  // stored as 15.
  centerX = static_cast<std::int16_t>(left + meanX - 1.0);
  centerY = static_cast<std::int16_t>(top + meanY - 1.0);
  // Offsets are measured in half map sizes, so offCenter is 0 in the middle of the map and about
  // 1.41 at a corner.
  const double halfW = mapWidth / 2.0, halfH = mapHeight / 2.0;
  const double dx = halfW > 0.0 ? (centerX - halfW) / halfW : 0.0;
  const double dy = halfH > 0.0 ? (centerY - halfH) / halfH : 0.0;
  offCenter = std::sqrt(dx * dx + dy * dy);
  // Must run before Score, which uses the areaFraction computed here.
  Discriminant();
  Score();
  return 0;
}

double Face::Discriminant() {
  areaFraction = imageArea != 0 ? static_cast<double>(area) / imageArea : 0.0;
  discriminant = 0.0;
  if (parameters == nullptr) return discriminant;
  const RE_Parameters &p = *parameters;
  // A region has to pass all the gates before the clusters are consulted; otherwise its
  // discriminant stays 0. Both ends of the area and prescale ranges are accepted.
  const bool gates = jpf != 0.0 && areaFraction >= p.MinAreaFraction && areaFraction <= p.MaxAreaFraction &&
                     prescale >= p.MinPrescale && prescale <= p.MaxPrescale;
  if (!gates) return discriminant;
  // In training a region that passes the gates counts as a face without being compared with the
  // clusters.
  if (p.Training != 0) {
    discriminant = 1.0;
    return discriminant;
  }
  Fill_Features();
  discriminant = Face_file::discriminantOf(p.FaceClusters, p.NonFaceClusters, features);
  // A model that cannot score the vector accepts nothing.
  if (std::isnan(discriminant)) discriminant = 0.0;
  return discriminant;
}

void Face::Fill_Features() {
  // Does nothing when the vector lacks its range, for instance because Bind has not run.
  if (!features.Contains(0) || !features.Contains(6)) return;
  // The slot order is a contract with the cluster models that score this vector. Slot 0 is
  // constantly 0.
  features[0] = 0.0;
  features[1] = imageArea != 0 ? static_cast<double>(area) / imageArea : areaFraction;
  features[2] = lst[0];
  features[3] = lst[1];
  features[4] = lst[2];
  features[5] = faceAspectRatio;
  features[6] = faceFit;
}

double Face::Score() {
  const double jpfLow = parameters != nullptr ? parameters->nJPF[0] : 0.0;
  const double jpfHigh = parameters != nullptr ? parameters->nJPF[1] : 0.0;
  const double minArea = parameters != nullptr ? parameters->MinAreaFraction : 0.0;
  const double maxArea = parameters != nullptr ? parameters->MaxAreaFraction : 0.0;
  // Every term depends on values set earlier by Measure or the caller, and without parameters the
  // configured limits are 0.
  sCenter = Fuzzy_Falling(offCenter, 0.0, 1.4);
  sColor = Fuzzy_Rising(jpf, jpfLow, jpfHigh);
  // The middle value comes first in these calls: 1.6 lies between the ends 1.0 and 4.0.
  sAspectRatio = Fuzzy_Triangle(faceAspectRatio, 1.6, 1.0, 4.0);
  sFit = Fuzzy_Rising(faceFit, 0.5, 1.0);
  sAreaFraction = Fuzzy_Triangle(areaFraction, 0.012, minArea, maxArea);
  // As a product, the score is 0 as soon as one term is 0; a strong colour cannot make up for a
  // failed fit.
  score = sAreaFraction * sCenter * sFit * sAspectRatio * sColor;
  return score;
}

std::int32_t Face::Set_Candidates(RE_Candidate *list, std::ostream *log) {
  if (log != nullptr) *log << "\n\n\n Face::Set_Candidates(): Ranked list of candidates";
  // A null list counts as empty: the old copy is freed and 0 returned.
  const std::int32_t n = list != nullptr ? candidateCount : 0;
  for (std::int32_t p = 0; p + 1 < n; ++p)
    for (std::int32_t q = p + 1; q < n; ++q)
      if (list[p].score1 < list[q].score1) std::swap(list[p], list[q]);
  // The list passed in must not be this face's own array, which is freed here before the list is
  // read again.
  delete[] candidates;
  candidates = nullptr;
  if (n <= 0) return 0;
  candidates = new (std::nothrow) RE_Candidate[static_cast<std::size_t>(n)];
  if (candidates == nullptr) return -1;
  for (std::int32_t i = 0; i < n; ++i) {
    // Numbers start at 0 for the largest Score1 and are written to the caller's list too, so both
    // lists agree.
    list[i].number = static_cast<std::int16_t>(i);
    if (log != nullptr) *log << "\n" << list[i];
    candidates[i] = list[i];
  }
  return 0;
}

std::ostream &Face::Print(std::ostream &out) const {
  // A stream width applies to the next item alone, so it is repeated before each padded value.
  const auto w = [](int width) { return std::setw(width); };
  out << " Rank " << w(6) << rank << " map " << map << " label " << label;
  out << "\n Bounds(LRTB) " << w(7) << left << w(7) << right << w(7) << top << w(7) << bottom << " Center " << w(7)
      << centerX << w(7) << centerY;
  out << "\n Prescale " << w(7) << prescale << " Area " << area << " AreaFraction " << areaFraction << " Theta "
      << w(7) << theta;
  out << "\n Major " << w(7) << major << " Minor " << w(7) << minor << " FaceAspectRatio " << w(7)
      << faceAspectRatio << " FaceFit " << w(7) << faceFit;
  out << "\n LST " << w(13) << lst[0] << w(13) << lst[1] << w(13) << lst[2];
  out << "\n YHS " << w(13) << yhs[0] << w(13) << yhs[1] << w(13) << yhs[2];
  out << "\n OffCenter " << w(7) << offCenter << " JPF " << w(7) << jpf << " Holes " << w(5) << holes
      << " NoCandidates " << w(6) << candidateCount;
  out << "\n sCenter " << w(9) << sCenter << " sAreaFraction " << w(9) << sAreaFraction << " sColor " << w(9)
      << sColor;
  out << "\n sAspectRatio " << w(9) << sAspectRatio << " sFit " << w(9) << sFit;
  out << "\n Score " << w(7) << score << " Discriminant " << w(7) << discriminant;
  out.flush();
  return out;
}

const char *Face::Region_Name() const {
  // Each face names itself in its own buffer, so two names can be used
  // side by side and faces of different threads do not overwrite each other.
  char *at = regionName_;
  // One byte is held back for the terminator. The longest name, with two 11-character numbers,
  // takes 33 of the 47 usable characters.
  char *const end = regionName_ + sizeof regionName_ - 1;
  const auto put = [&](const char *text) {
    const std::size_t n = std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(end - at));
    std::memcpy(at, text, n);
    at += n;
  };
  put("map_");
  at = Face_file::appendNumber(at, end, map);
  put("_label_");
  at = Face_file::appendNumber(at, end, label);
  *at = '\0';
  return regionName_;
}

JImage8 *Face::Ellipse_Mask(const JImage8 &mask) const {
  // The caller receives this image. The mask should have the frame that Measure saw, because the
  // means are positions within it.
  JImage8 *out = JImage8::create("Ellipse Mask", mask.width, mask.height, 1, 255);
  if (out == nullptr) return nullptr;
  // Without parameters the ellipse is drawn with radius 0.
  const double radius = parameters != nullptr ? parameters->EllipseRadius : 0.0;
  // A region without area (one pixel, a line) has no ellipse to draw.
  if (varX * varY - covXY * covXY > 0.0)
    Fill_Ellipse(*out, 244, meanX, meanY, varY, varX, covXY, radius);
  else
    out->zeroSamples();
  return out;
}
