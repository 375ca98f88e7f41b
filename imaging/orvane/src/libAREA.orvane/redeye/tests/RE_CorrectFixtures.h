// A corrector's inputs for tests: a parameter set with every correction
// setting given, a skin region and a candidate over a picture.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "RE_Candidate.h"
#include "RE_DetectFixtures.h"
#include "RE_SkinRegion.h"
#include "RE_YHS.h"

namespace re_correct_fixtures {

inline std::unique_ptr<RE_Parameters> correctionParameters() {
  auto set = re_detect_fixtures::parameters(true);
  set->Y_delta = set->H_delta = set->S_delta = 1.0;
  set->SizeToPupil = 1.0;
  set->nSizeToPupil[0] = set->nSizeToPupil[1] = set->nSizeToPupil[2] = 1.0;
  set->CorrectGrowRatio = 1.0;
  set->CorrectionSizeRatio = 1.0;
  set->Corr_underGrow = 0;
  set->Corr_lowGrowRatio = 0.5;
  set->Corr_highGrowRatio = 2.0;
  set->Corr_growError = 0;
  set->Corr_centroidMethod = 0;
  set->Corr_neutralRecolor = 0;
  set->Corr_blend = 0;
  set->Corr_ShiftStops = 0.0;
  set->Corr_codeValuesPerStop = 0;
  set->Corr_CVShift = 0;
  set->Corr_ScaleFactor = 1.0;
  set->Y_aim = 0.5;
  set->H_aim = 0.0;
  set->S_aim = 0.0;
  set->AimEyeDistance = 20.0;
  set->DefectCloseWidth = 3.0;
  set->DefectDilateWidth = 3.0;
  set->DefectBlendWidth = 3.0;
  set->Regrain = 0.0;
  set->Iris_mode = 0;
  set->Debug = 0;
  set->Verbose = 0;
  return set;
}

// A skin region whose face was measured at the aim eye distance (prescale
// 1), so the detected defect sizes hold at picture scale unchanged. The
// test sets the pair's eye distance.
inline RE_SkinRegion skinRegion() {
  RE_SkinRegion region;
  region.face.prescale = 1.0;
  return region;
}

// The folder the debug and log files go to.
inline void setTmpDir(RE_Parameters &set, const std::string &folder) {
  delete[] set.TmpDirName;
  set.TmpDirName = new char[folder.size() + 1];
  std::memcpy(set.TmpDirName, folder.c_str(), folder.size() + 1);
}

inline RE_YHS yhsOf(double r, double g, double b) { return RGB_To_YHS(r, g, b, 255); }

// The defect's colour in the candidate and the face's skin colour in the
// region, as the detector would have measured them.
inline void setColours(RE_Candidate &candidate, RE_SkinRegion &region, const RE_YHS &defect, const RE_YHS &skin) {
  candidate.yhs[0] = defect.Y;
  candidate.yhs[1] = defect.H;
  candidate.yhs[2] = defect.S;
  region.face.yhs[0] = skin.Y;
  region.face.yhs[1] = skin.H;
  region.face.yhs[2] = skin.S;
}

}  // namespace re_correct_fixtures
