#include "ImaAdvancedRedEyeCorrectionOp.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "DroskMutexLock.h"
#include "ImaAdvancedRedEyeCorrectionOperationBase.h"
#include "ImaError.h"
#include "ImaRedEyePicture.h"
#include "IrisPair.h"
#include "IrisPairFit.h"
#include "RE_Candidate.h"
#include "RE_Correct.h"
#include "RE_Marks.h"
#include "RE_Parameters.h"
#include "RE_SkinRegion.h"

namespace ima_advanced_red_eye_correction_op {

const char *const kImaAdvancedRedEyeCorrectionOpFile = "ImaAdvancedRedEyeCorrectionOp";

// A corrector with the candidate and skin region it borrows.
template <class T>
struct Eye {
  RE_Correct<T> corrector;
  RE_Candidate candidate;
  RE_SkinRegion region;
  ~Eye() { corrector.Free_Images(); }
};

// "<TmpDirName>/<name>-correctionSummary.txt" (the name kept inside the
// folder), "<TmpDirName>/correctionSummary.txt" without a name.
std::string summaryPath(const RE_Parameters &parameters, const char *name) {
  if (parameters.TmpDirName == nullptr) return std::string();
  if (name[0] == '\0') return std::string(parameters.TmpDirName) + "/correctionSummary.txt";
  return parameters.debugFilePath(name, "-correctionSummary.txt");
}

}  // namespace ima_advanced_red_eye_correction_op

template <class T>
ImaAdvancedRedEyeCorrectionOp<T>::ImaAdvancedRedEyeCorrectionOp(
    const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands, const DefectSource &source,
    const RE_Parameters *parameters, std::shared_ptr<const RE_Parameters> keep, const std::vector<double> &levels,
    ImaRedEyeDefectList *correctedDefectsTarget, const std::string &imageName)
    : image(image),
      bands(bands),
      source(source),
      parameters(parameters),
      keep(std::move(keep)),
      levels(levels),
      defectsFetched(false),
      imageName(imageName),
      correctedDefectsTarget(correctedDefectsTarget) {}

template <class T>
ImaAdvancedRedEyeCorrectionOp<T>::ImaAdvancedRedEyeCorrectionOp(
    const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands, const ImaRedEyeDefectList &defects,
    const RE_Parameters *parameters, std::shared_ptr<const RE_Parameters> keep, const std::vector<double> &levels,
    ImaRedEyeDefectList *correctedDefectsTarget, const std::string &imageName)
    : image(image),
      bands(bands),
      list(defects),
      parameters(parameters),
      keep(std::move(keep)),
      levels(levels),
      defectsFetched(true),
      imageName(imageName),
      correctedDefectsTarget(correctedDefectsTarget) {
  fillLevels(this->levels, list.size());
}

template <class T>
ImaAdvancedRedEyeCorrectionOp<T>::~ImaAdvancedRedEyeCorrectionOp() = default;

template <class T>
void ImaAdvancedRedEyeCorrectionOp<T>::fillLevels(std::vector<double> &levels, std::size_t count) {
  const double last = levels.empty() ? 0.0 : levels.back();
  if (levels.size() < count) levels.resize(count, last);
}

template <class T>
std::int32_t ImaAdvancedRedEyeCorrectionOp<T>::levelledPixels(std::int32_t grown, std::int32_t largest,
                                                              double level) {
  double n = grown;
  if (level > 0)
    n = grown + level * (largest - grown);
  else if (level < 0)
    n = (1.0 + level) * grown;
  return static_cast<std::int32_t>(n < 0 ? n - 0.5 : n + 0.5);
}

template <class T>
void ImaAdvancedRedEyeCorrectionOp<T>::fillCandidate(const ImaRedEyeDefect &record, std::int32_t width,
                                                     std::int32_t height, RE_Candidate &candidate,
                                                     RE_SkinRegion &region) {
  double size = record.DefectSize, prescale = record.FacePrescale, eyeDistance = record.interEyeDistance;
  std::int32_t column = record.x_center, row = record.y_center;
  // A record without the size of its picture (possible from a graph text)
  // is taken at this picture's scale rather than divided by zero.
  if (record.x_size > 0 && record.y_size > 0 && (width != record.x_size || height != record.y_size)) {
    const double sx = static_cast<double>(width) / record.x_size;
    const double sy = static_cast<double>(height) / record.y_size;
    size = size * sx * sy;
    prescale *= sx;
    eyeDistance *= sx;
    column = static_cast<std::int32_t>(record.x_center * sx);
    row = static_cast<std::int32_t>(record.y_center * sy);
  }
  candidate.seed[0] = static_cast<std::int16_t>(column);
  candidate.seed[1] = static_cast<std::int16_t>(row);
  candidate.center[0] = column;
  candidate.center[1] = row;
  candidate.detectionImageSize[0] = static_cast<std::int16_t>(width);
  candidate.detectionImageSize[1] = static_cast<std::int16_t>(height);
  candidate.yhs[0] = record.Y_defect;
  candidate.yhs[1] = record.H_defect;
  candidate.yhs[2] = record.Sat_defect;
  candidate.sigmaYhs[0] = record.Y_sigma;
  candidate.sigmaYhs[1] = record.H_sigma;
  candidate.sigmaYhs[2] = record.Sat_sigma;
  candidate.size = size;
  candidate.score1 = record.DefectScore;
  region.face.yhs[0] = record.Y_skin;
  region.face.yhs[1] = record.H_skin;
  region.face.yhs[2] = record.Sat_skin;
  region.face.prescale = prescale;
  region.interEyeDistance = eyeDistance;
  region.regionNumber = record.Region;
  region.compositeDiscriminant = record.ResultsScore;
}

template <class T>
bool ImaAdvancedRedEyeCorrectionOp<T>::outputInfo(ImaOutputInfo &info, int) {
  using ima_advanced_red_eye_correction_op::kImaAdvancedRedEyeCorrectionOpFile;
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  const std::string refusal =
      ImaAdvancedRedEyeCorrectionOperationBase::checkCorrectionParameters(list, levels, parameters);
  if (!refusal.empty()) {
    status = ImaError(719, refusal, kImaAdvancedRedEyeCorrectionOpFile, 237);
    info.setError(status);
    return false;
  }
  if (info.getDataType() != ImaRedEyePicture<T>::dataType()) {
    status = ImaError(603,
                      "Input image data type does not match template data type in "
                      "ImaAdvancedRedEyeCorrectionOp::outputInfo()",
                      kImaAdvancedRedEyeCorrectionOpFile, 244);
    info.setError(status);
    return false;
  }
  const ImaRect whole = image->imageRect();
  info.setRect(ImaRect(0, 0, whole.width, whole.height));
  return true;
}

template <class T>
void ImaAdvancedRedEyeCorrectionOp<T>::fetchDefects() {
  DroskMutexLock hold(&lock);
  if (defectsFetched) return;
  list = source->getValue();
  defectsFetched = true;
  fillLevels(levels, list.size());
}

template <class T>
void ImaAdvancedRedEyeCorrectionOp<T>::applyDefectLevel(ImaRedEyeDefect &record, RE_Correct<T> &corrector,
                                                        double level) {
  corrector.Locate_Defect();
  corrector.Grow_Defect();
  RE_Candidate &candidate = *corrector.candidate;
  record.whichGrowMethod = candidate.whichGrowMethod;
  candidate.noRedeyePixels = levelledPixels(candidate.noRedeyePixels, candidate.maxRedeyePixels, level);
  corrector.Correct_Defect();
  corrector.Paste_Defect();
  corrector.Shift_Defect_Pixels();
}

template <class T>
void ImaAdvancedRedEyeCorrectionOp<T>::correct(JImage<T> &picture, std::ostream *summary) {
  using Eye = ima_advanced_red_eye_correction_op::Eye<T>;
  const RE_Parameters &set = *parameters;
  const std::int32_t mode = Mark_Mode(set);
  const std::int16_t t = set.CrosshairDefinition[0], h = set.CrosshairDefinition[1];
  const std::int16_t r = set.CrosshairDefinition[2], g = set.CrosshairDefinition[3], b = set.CrosshairDefinition[4];
  IrisPair pair;
  const auto setUp = [&](ImaRedEyeDefect &record, Eye &eye) {
    eye.corrector.Clear();
    fillCandidate(record, picture.width, picture.height, eye.candidate, eye.region);
    eye.corrector.Set_Defect(&picture, &eye.candidate, &eye.region, parameters);
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    Eye a;
    setUp(list[i], a);
    // A first eye that ends the list has no partner: it is corrected alone.
    const bool paired = list[i].defectType == ImaRedEyeDefect::kFirstOfPair && i + 1 < list.size();
    if (!paired) {
      applyDefectLevel(list[i], a.corrector, levels[i]);
      if (mode == 1) {
        a.corrector.Mark_Defect(h, t, r, g, b);
      } else if (mode == 2) {
        Draw_Rectangle(picture, a.corrector.windowX, a.corrector.windowY, a.corrector.windowWidth,
                       a.corrector.windowHeight, t, r, g, b);
      }
      if (summary != nullptr) {
        *summary << "!!! Single Defect Corrected !!!\n";
        a.corrector.Print_Summary(*summary, picture.name);
      }
      continue;
    }
    Eye bEye;
    setUp(list[i + 1], bEye);
    if (summary != nullptr) *summary << "\n\n !!! PAIR_FOUND !!!\n";
    std::int32_t found = 0;
    Detect_Iris_Pair(picture, set, a.candidate.seed[0], a.candidate.seed[1], bEye.candidate.seed[0],
                     bEye.candidate.seed[1], pair, found);
    const auto takeEye = [&](std::uint32_t which, Eye &eye, ImaRedEyeDefect &record, double level) {
      pair.currentEye = which;
      eye.corrector.irisPair = pair;
      record.irisStats = which == 0 ? pair.eye1 : pair.eye2;
      record.IrisColorDist = pair.colorDistance;
      record.IrisColorP = pair.colorProb;
      record.IrisMinScoreP = pair.scoreProb;
      record.IrisRatioP = pair.ratioProb;
      record.IrisTotalProb = pair.pairProb;
      record.IrisEuclideanDistace = pair.centerDistance;
      applyDefectLevel(record, eye.corrector, level);
    };
    takeEye(0, a, list[i], levels[i]);
    takeEye(1, bEye, list[i + 1], levels[i + 1]);
    Mark_Defect_Pair(a.corrector, bEye.corrector, mode, t, r, g, b);
    if (found != 0 && set.Iris_drawCircles != 0) Draw_Iris_Circles(picture, set, pair);
    if (summary != nullptr) {
      a.corrector.Print_Summary(*summary, picture.name);
      bEye.corrector.Print_Summary(*summary, picture.name);
    }
    ++i;
  }
}

template <class T>
void ImaAdvancedRedEyeCorrectionOp<T>::genRect(ImaRectBuffer &output, int) {
  fetchDefects();
  ImaRedEyePicture<T> whole(*image, bands, imageName, parameters->MaxValue);
  if (whole.usable() && !list.empty()) {
    std::unique_ptr<std::ofstream> file;
    if (parameters->Write_RE_Data != 0) {
      const std::string path = ima_advanced_red_eye_correction_op::summaryPath(*parameters, whole.picture.name);
      if (!path.empty()) {
        file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
        if (!*file)
          file.reset();
        else
          *file << "****** Corrections via ImaAdvancedRedEyeCorrectionOp::genRect\n";
      }
    }
    correct(whole.picture, file.get());
  }
  output.copyFrom(*whole.buffer, output.getRect());
  if (correctedDefectsTarget != nullptr) *correctedDefectsTarget = list;
}

template class ImaAdvancedRedEyeCorrectionOp<std::uint8_t>;
template class ImaAdvancedRedEyeCorrectionOp<std::int16_t>;
