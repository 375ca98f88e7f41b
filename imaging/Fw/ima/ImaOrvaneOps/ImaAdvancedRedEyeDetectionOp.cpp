/*
 * Runs the red-eye engine over a whole picture and turns its findings into a list of records. In
 * manual mode the picture is treated as one region and each candidate becomes a single record;
 * otherwise faces are selected first, red eyes are sought in their regions, and each region with
 * red eyes gives two neighbouring records. makeRecord does the copying for both modes. An empty
 * list is the answer both when nothing is found and when the engine cannot start.
 */
#include "ImaAdvancedRedEyeDetectionOp.h"

#include <cmath>
#include <utility>

#include "ImaRedEyePicture.h"
#include "RE_Candidate.h"
#include "RE_Detect.h"
#include "RE_Indicator.h"
#include "RE_Parameters.h"
#include "RE_Select.h"
#include "RE_SkinRegion.h"

namespace ima_advanced_red_eye_detection_op {

// Lets a unique_ptr release the region list through the engine's own function on every way out of
// computeValue, exceptions included.
struct RegionListDeleter {
  void operator()(RE_SkinRegion *list) const { RE_SkinRegion::Delete_List(list); }
};

// The engine keeps centres as doubles; the record has whole pixels.
std::int16_t pixel(double value) { return static_cast<std::int16_t>(std::trunc(value)); }

}  // namespace ima_advanced_red_eye_detection_op

template <class T>
ImaAdvancedRedEyeDetectionOp<T>::ImaAdvancedRedEyeDetectionOp(
    const DroskSmartPtr<Ima2DImage> &image, std::int32_t bands, const RE_Parameters *parameters,
    std::shared_ptr<const RE_Parameters> keep, bool manual, std::int32_t *faceCountTarget,
    const std::string &imageName, RE_Progress *progress)
    : image(image),
      bands(bands),
      parameters(parameters),
      keep(std::move(keep)),
      manual(manual),
      imageName(imageName),
      faceCountTarget(faceCountTarget),
      progress(progress) {
  this->status = DroskError();
}

template <class T>
ImaAdvancedRedEyeDetectionOp<T>::~ImaAdvancedRedEyeDetectionOp() = default;

template <class T>
ImaRedEyeDefect ImaAdvancedRedEyeDetectionOp<T>::makeRecord(const RE_SkinRegion &region,
                                                          const RE_Candidate &candidate,
                                                          const RE_Indicator *indicator, std::int32_t type) {
  using ima_advanced_red_eye_detection_op::pixel;
  ImaRedEyeDefect record;
  // Centres are cut towards zero, not rounded: 101.9 becomes 101.
  record.x_center = pixel(candidate.center[0]);
  record.y_center = pixel(candidate.center[1]);
  // The centre means something only together with the size of the picture it was found in; the
  // correction kernel needs both to rescale a record to a picture of another size.
  record.x_size = candidate.detectionImageSize[0];
  record.y_size = candidate.detectionImageSize[1];
  record.Y_defect = candidate.yhs[0];
  record.H_defect = candidate.yhs[1];
  record.Sat_defect = candidate.yhs[2];
  record.Y_sigma = candidate.sigmaYhs[0];
  record.H_sigma = candidate.sigmaYhs[1];
  record.Sat_sigma = candidate.sigmaYhs[2];
  record.DefectSize = candidate.size;
  record.whichGrowMethod = candidate.whichGrowMethod;
  record.CandidateNumber = candidate.number;
  record.DefectScore = candidate.score1;
  // Skin values and eye distance belong to the region, so both records of a pair carry the same
  // ones.
  record.Y_skin = region.face.yhs[0];
  record.H_skin = region.face.yhs[1];
  record.Sat_skin = region.face.yhs[2];
  record.interEyeDistance = region.interEyeDistance;
  record.whichCandidate = region.candidatePairIndex;
  record.FacePrescale = region.face.prescale;
  record.ResultsScore = region.compositeDiscriminant;
  record.Region = region.regionNumber;
  // Manual mode has no indicator; these fields then keep the values of a newly made record.
  if (indicator != nullptr) {
    record.indicatorAverageDefectSize = indicator->size;
    record.indicatorSizeScore = indicator->sSize;
    record.indicatorYScore = indicator->sY;
    record.indicatorHScore = indicator->sHue;
    record.indicatorSatScore = indicator->sSat;
    record.indicatorFitScore = indicator->sFit;
    record.indicatorScore = indicator->score;
  }
  record.defectType = type;
  return record;
}

template <class T>
ImaRedEyeDefectList ImaAdvancedRedEyeDetectionOp<T>::computeValue() {
  ImaRedEyeDefectList list;
  // Cleared before the first early return, so that a failed run leaves no count from an earlier
  // one. In manual mode it stays 0.
  if (faceCountTarget != nullptr) *faceCountTarget = 0;
  // Has to come before the next line, which dereferences both the image and the parameter set.
  if (!isValid()) return list;
  ImaRedEyePicture<T> whole(*image, bands, imageName, parameters->MaxValue);
  // A picture the engine cannot take has no red eyes it could find.
  if (!whole.usable()) return list;
  JImage<T> &picture = whole.picture;
  RE_Detect<T> detector(parameters);
  // No faces are selected here, and the progress object is not used.
  if (manual) {
    RE_SkinRegion region;
    if (region.Initialize(parameters, "", picture.width, picture.height, 1, 1) != 0) return list;
    detector.Detect_In_Region(picture, region);
    // The engine may leave the candidate array null, which counts as no candidates.
    const std::int32_t n = region.face.candidates != nullptr ? region.face.candidateCount : 0;
    for (std::int32_t i = 0; i < n; ++i)
      list.push_back(makeRecord(region, region.face.candidates[i], nullptr, ImaRedEyeDefect::kSingle));
    return list;
  }
  std::unique_ptr<RE_SkinRegion, ima_advanced_red_eye_detection_op::RegionListDeleter> regions(
      RE_Select::New_Regions(parameters, "", picture.width, picture.height, 1));
  if (regions == nullptr) return list;
  RE_Select selector(parameters);
  // Must precede the detection, which takes the selector as well as the regions; the face count is
  // read from the selector only after this call.
  selector.Find_Faces(picture, regions.get());
  if (faceCountTarget != nullptr) *faceCountTarget = selector.faceCount;
  detector.Detect_All_Redeyes(picture, regions.get(), selector, progress);
  const std::int32_t count = RE_SkinRegion::List_Size(regions.get());
  // Regions are numbered from 1 and element 0 is passed over: with a count of 3, elements 1, 2 and
  // 3 are visited, so the upper bound is inclusive.
  for (std::int32_t r = 1; r <= count; ++r) {
    const RE_SkinRegion &region = regions.get()[r];
    if (region.isRedeye == 0) continue;
    // Built once per region and used for both eyes, which therefore share the indicator scores.
    const RE_Indicator indicator(region, *parameters);
    ImaRedEyeDefect first = makeRecord(region, region.pair.leftDefect, &indicator, ImaRedEyeDefect::kFirstOfPair);
    ImaRedEyeDefect second =
        makeRecord(region, region.pair.rightDefect, &indicator, ImaRedEyeDefect::kSecondOfPair);
    // makeRecord is not given the pair as such, so the face verifier results are added here, the
    // same for both eyes.
    first.faceVerifier = second.faceVerifier = region.pair.faceVerifier;
    first.sFaceVerifier = second.sFaceVerifier = region.pair.sFaceVerifier;
    list.push_back(first);
    list.push_back(second);
  }
  return list;
}

// The member definitions are in this source file, so other files can link only to the types
// instantiated here. A further sample type needs a line here and its extern declaration in the
// header.
template class ImaAdvancedRedEyeDetectionOp<std::uint8_t>;
template class ImaAdvancedRedEyeDetectionOp<std::int16_t>;
