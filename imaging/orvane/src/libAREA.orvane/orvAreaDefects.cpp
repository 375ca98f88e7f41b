/*
 * Collects one flat record per active eye, skipping corrections that are empty, cancelled or fail
 * the automatic queries. Values shared by a pair, the indicator scores and the prescale, are
 * filled in first; fillFromCorrector then adds what belongs to one eye, and push_back stores a
 * copy before the other eye is handled. The result is empty when no correction qualifies.
 */
#include "orvAreaDefects.h"

#include "orvNoError.h"

#include "RE_Candidate.h"
#include "RE_SkinRegion.h"

namespace orv_area_defects {

// An eye's place, colour and growth from its corrector's detection record,
// the skin around it from the corrector's region.
void fillFromCorrector(OrvAreaDefect &defect, const RE_Correct<std::int16_t> &corrector, float level,
                       std::int32_t type) {
  if (const RE_Candidate *eye = corrector.candidate; eye != nullptr) {
    defect.centerX = static_cast<std::int16_t>(eye->center[0]);
    defect.centerY = static_cast<std::int16_t>(eye->center[1]);
    defect.imageWidth = eye->detectionImageSize[0];
    defect.imageHeight = eye->detectionImageSize[1];
    defect.defectY = eye->yhs[0];
    defect.defectH = eye->yhs[1];
    defect.defectSat = eye->yhs[2];
    defect.ySigma = eye->sigmaYhs[0];
    defect.hSigma = eye->sigmaYhs[1];
    defect.satSigma = eye->sigmaYhs[2];
    defect.defectSize = eye->size;
    // defectScore comes from the eye's score2, while resultScore below is the score of the skin
    // region.
    defect.defectScore = eye->score2;
    defect.candidateNumber = eye->number;
  }
  if (const RE_SkinRegion *region = corrector.region; region != nullptr) {
    defect.skinY = region->face.yhs[0];
    defect.skinH = region->face.yhs[1];
    defect.skinSat = region->face.yhs[2];
    defect.interEyeDistance = region->interEyeDistance;
    defect.resultScore = region->score;
  }
  defect.correctionLevel = level;
  defect.defectType = type;
}

}  // namespace orv_area_defects

std::vector<OrvAreaDefect> orvAreaDefects(const std::vector<OrvAreaCorrectionPtr> &corrections) {
  using orv_area_defects::fillFromCorrector;
  std::vector<OrvAreaDefect> defects;
  for (const OrvAreaCorrectionPtr &correction : corrections) {
    // The tests run left to right: the pointer must hold before hasImpl can be called, and hasImpl
    // must hold before impl() is dereferenced further down.
    if (!correction || !correction->hasImpl() || correction->isCancelled()) continue;
    // A fresh record per correction keeps one pair's indicator values from reaching the next when
    // that one has no indicator.
    OrvAreaDefect defect;
    bool leftCancelled = false, rightCancelled = false;
    float leftLevel = 0.0f, rightLevel = 0.0f;
    // Only automatic corrections have eyes of their own to hand on.
    if (correction->getAutomaticIsCanceled(leftCancelled, rightCancelled) != orvNoError ||
        correction->getAutomaticCorrectionLevels(leftLevel, rightLevel) != orvNoError)
      continue;
    if (const RE_Indicator *indicator = correction->impl()->indicator.get(); indicator != nullptr) {
      defect.indicatorAverageDefectSize = indicator->size;
      defect.indicatorSizeScore = indicator->sSize;
      defect.indicatorYScore = indicator->sY;
      defect.indicatorHScore = indicator->sHue;
      defect.indicatorSatScore = indicator->sSat;
      defect.indicatorFitScore = indicator->sFit;
      defect.indicatorScore = indicator->score;
    }
    defect.facePrescale = correction->getFacePrescale();
    // With the left eye withdrawn and the right one active, the correction yields a single record,
    // of type 1.
    if (!leftCancelled) {
      fillFromCorrector(defect, correction->leftCorrector(), leftLevel, 0);
      defects.push_back(defect);
    }
    if (!rightCancelled) {
      fillFromCorrector(defect, correction->rightCorrector(), rightLevel, 1);
      defects.push_back(defect);
    }
  }
  return defects;
}
