// Construction, initialisation, sharing and release of the red-eye
// parameter set.
#include "RE_Parameters.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "DroskPlatform.h"
#include "FDS2Verifier.h"
#include "FDTFVData.h"
#include "RE_LVQData.h"

namespace re_parameters {

char *copyText(const char *text) {
  const std::size_t n = std::strlen(text);
  auto *copy = new (std::nothrow) char[n + 1];
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

void freeText(char *&text) {
  delete[] text;
  text = nullptr;
}

void freeTemplateArray(JImage8 **&images, std::int16_t separations) {
  if (images == nullptr) return;
  for (std::int32_t s = 0; s < separations; ++s) delete[] images[s];  // each record releases its samples
  delete[] images;
  images = nullptr;
}

bool hasMmx() {
  std::uint32_t signature = 0;
  std::uint32_t features = 0;
  return drosk_platform::processorIdentification(signature, features) && (features & (1u << 23)) != 0;
}

}  // namespace re_parameters

RE_Parameters::MmxProbe RE_Parameters::mmxProbe = &re_parameters::hasMmx;

RE_Parameters::RE_Parameters() {
  RootDirName = nullptr;
  ParameterFileName = nullptr;
  _NeedTemplates = 1;
  TmpDirName = nullptr;
  Training = 0;
  CombinedTraining = 0;
  Verbose = 0;
  Debug = 0;
  bForceMarkDefect = 0;
  const std::int16_t crosshair[5] = {1, 18, -1, -1, -1};
  std::memcpy(CrosshairDefinition, crosshair, sizeof crosshair);
  UseMMX = 0;
  Write_RE_Data = 0;
  OrientationUnknown = 1;
  MaxValue = 0;
  L_scale = S_scale = T_scale = 0.0;
  MinPeakPixels = 0.0;
  MaxNoPeaks = MinNoPixels = MaxNoRegions = MaxNoLabels = 0;
  // The file must give these; until it does they hold nothing that passes
  // for a tuned value.
  MaxSkinRegions = MaxBestSkinRegions = FaceHoles = 0;
  Merge = 0;
  MinMergeFraction = MaxMergeColorDistance = 0.0;
  Split = W_split = 0;
  Margin = 0.0;
  Pad = 0;
  Boundary = 0;
  EllipseRadius = MaxAreaFraction = MinAreaFraction = MaxPrescale = MinPrescale = 0.0;
  FaceWidthEyeDistanceRatio = AimEyeDistance = 0.0;
  MaxCandidates = W_close = W_open = W_peak = GlintRadius = 0;
  MaxBestCandidates = 0;
  GrowRatio = 0.0;
  luminanceLut = nullptr;
  TemplateFileName = nullptr;
  TemplateDir = nullptr;
  TemplateMaxValue = TemplateNoPixels = TemplateNoLines = 0;
  MakeTemplates = -1;
  NoZones = LookAround = NoSeparations = 0;
  SStep = MaxTilt = TStep = 0.0;
  NoAngles = 0;
  TemplateEyeDistance = Gamma = 0.0;
  MaxPairs = 0;
  UseAltSegmentation = 1;
  UseBothMaps = 1;
  AltSegBoundary = 10;
  MaxAltSkinCandidates = 10;
  SearchStrategy = 0;
  bOwnTemplateImages = 1;
  bOwnFaceDetectionData = 1;
  leftTemplates = rightTemplates = zoneTemplates = nullptr;
  eyeTemplateLuminance = nullptr;
  leftTemplateData = rightTemplateData = zoneTemplateData = nullptr;
  Y_delta = H_delta = S_delta = SizeToPupil = MinEyeDistance = 0.0;
  for (RE_ClusterModel *model : {&FaceClusters, &DefectClusters1, &DefectClusters2, &PairClusters, &ResultsClusters,
                                 &NonFaceClusters, &NonDefectClusters1, &NonDefectClusters2, &NonPairClusters,
                                 &NonResultsClusters})
    model->clear();
  MinFaceDiscriminant = MinDefectDiscriminant1 = MinDefectDiscriminant2 = 0.0;
  MinPairDiscriminant = MinResultsDiscriminant = 0.0;
  for (double *v : {nPeak, nJPF, nSat, nAspectRatio, nFit, nCorr, nZCorr, nConSize, nConColor, nConSigma})
    v[0] = v[1] = 0.0;
  for (double *v : {nSize, nSigma, nSeparation, nSizeToPupil}) v[0] = v[1] = v[2] = 0.0;
  ApplyFaceDetector = 1;
  MinFaceDetectorScore = 0.0;
  LVQDataFileName = nullptr;
  FDTrainingDataDir = nullptr;
  faceVerifierData = nullptr;
  lvqData = nullptr;
  MinLVQDistanceRatio = 0.0;
  FaceVerifierType = 2;
  NumPairsVer = 5;
  CorrectGrowRatio = 0.0;
  CorrectionSizeRatio = 2.0;
  DefectCloseWidth = DefectDilateWidth = DefectBlendWidth = 0.0;
  Y_aim = H_aim = S_aim = Regrain = 0.0;
  Corr_underGrow = Corr_blend = Corr_neutralRecolor = 0;
  Corr_centroidMethod = 0;
  Corr_codeValuesPerStop = 188;
  Corr_CVShift = 0;
  Corr_ShiftStops = 0.0;
  Corr_ScaleFactor = 1.0;
  Corr_lowGrowRatio = 0.5;
  Corr_highGrowRatio = 1.6;
  Corr_growError = 2;
  Iris_mode = 0;
  Iris_minIDD = 70;
  Iris_edgeThreshold = 28;
  Iris_colorOffset = 2.5;
  Iris_colorDelta = 5.0;
  Iris_std1Offset = 10;
  Iris_std1Delta = 10;
  Iris_minimumEdgePortion = 0.02;
  Iris_minimumEdgePixels = 100;
  Iris_classifySingleCircles = 0;
  Iris_pupilCushion = 2.0;
  Iris_drawCircles = 0;
  Iris_trimPupilProb = 0.6;
  Iris_trimIrisProb = 0.35;
  Iris_promoteToTrimPupil = 0.89;
  Iris_promoteToTrimIris = 0.78;
  Iris_inside = 0.35;
  Iris_outside = 0.55;
  Iris_updown = 0.2;
  Iris_lowerLimitRadius = 6.5;
  Iris_preventOvergrow = 0;
  Iris_dataRange = 255;
  indSizeMin = indSizeMax = indYMin = indYMax = indHueAim = indHueMin = indHueMax = 0.0;
  indSatMin = indSatMax = indFitMin = indFitMax = 0.0;
}

RE_Parameters::~RE_Parameters() {
  release();
  for (RE_ClusterModel *model : {&NonResultsClusters, &NonPairClusters, &NonDefectClusters2, &NonDefectClusters1,
                                 &NonFaceClusters, &ResultsClusters, &PairClusters, &DefectClusters2,
                                 &DefectClusters1, &FaceClusters})
    model->clear();
  REColor.Clear();
  SkinColor.Clear();
}

void RE_Parameters::release() {
  re_parameters::freeText(RootDirName);
  re_parameters::freeText(ParameterFileName);
  re_parameters::freeText(TmpDirName);
  re_parameters::freeText(TemplateFileName);
  re_parameters::freeText(TemplateDir);
  delete[] luminanceLut;
  luminanceLut = nullptr;
  releaseTemplates();
  delete lvqData;
  lvqData = nullptr;
  if (bOwnFaceDetectionData != 0) delete faceVerifierData;
  faceVerifierData = nullptr;
  re_parameters::freeText(LVQDataFileName);
  re_parameters::freeText(FDTrainingDataDir);
}

void RE_Parameters::releaseTemplates() {
  if (bOwnTemplateImages == 0) return;
  re_parameters::freeTemplateArray(leftTemplates, NoSeparations);
  re_parameters::freeTemplateArray(rightTemplates, NoSeparations);
  re_parameters::freeTemplateArray(zoneTemplates, NoSeparations);
  delete eyeTemplateLuminance;
  eyeTemplateLuminance = nullptr;
  for (std::uint8_t **block : {&leftTemplateData, &rightTemplateData, &zoneTemplateData}) {
    delete[] *block;
    *block = nullptr;
  }
}

const char *RE_Parameters::keepError(std::string text) {
  errorText_ = std::move(text);
  return errorText_.c_str();
}

const char *RE_Parameters::readParameterFile(const char *path, const char *rootDir) {
  if (rootDir != nullptr && rootDir[0] != '\0') {
    char *copy = re_parameters::copyText(rootDir);
    if (copy == nullptr) return "Can't allocate root directory name";
    delete[] RootDirName;
    RootDirName = copy;
  }
  if (path != nullptr && path[0] != '\0') {
    char *copy = re_parameters::copyText(path);
    if (copy == nullptr) return "Can't allocate parameter file name";
    delete[] ParameterFileName;
    ParameterFileName = copy;
  }
  return parse(path);
}

const char *RE_Parameters::Initialize(const char *path, std::int16_t needTemplates, const char *rootDir) {
  if (const char *error = readParameterFile(path, rootDir)) return error;
  if (CombinedTraining != 0 || ApplyFaceDetector != 0) {
    if (FDTrainingDataDir == nullptr)
      return "FDTrainingDataDir is NULL, must be specified if using face detection (-11)";
    if (FaceVerifierType != 2) return "Which Face Verifier to use is not either S2";
    // A set initialised again replaces its verifier instead of losing it.
    if (bOwnFaceDetectionData != 0) delete faceVerifierData;
    faceVerifierData = nullptr;
    try {
      faceVerifierData = new (std::nothrow) FDTFVData(FDTrainingDataDir, 3, 1);
    } catch (...) {
      faceVerifierData = nullptr;
    }
    if (faceVerifierData == nullptr) return "Can't allocate FDTFVData for face verification (-21)";
    if (!faceVerifierData->isReady() || !faceVerifierData->loaded) {
      delete faceVerifierData;
      faceVerifierData = nullptr;
      return "Can't load face detection parameter data (-11)";
    }
    faceVerifierData->eyeOrderKnown = true;
    faceVerifierData->mirroredViews = false;
    if (FDS2Verifier *s2 = faceVerifierData->getVerifier().s2()) s2->cascade = false;
  }
  if (const char *error = readLVQData()) return error;
  _NeedTemplates = needTemplates > 0 ? 1 : 0;
  if (needTemplates != 0) {
    if (const char *error = prepareTemplates()) return error;
  }
  if (initLuminanceLut(MaxValue) != 0) return "Can't initialize the luminance LUT";
  return nullptr;
}

const char *RE_Parameters::InitializeSharing(const char *path, RE_Parameters *other, const char *rootDir) {
  if (const char *error = readParameterFile(path, rootDir)) return error;
  if (initLuminanceLut(MaxValue) != 0) return "Can't initialize the luminance LUT";
  if (const char *error = readLVQData()) return error;
  leftTemplates = other->leftTemplates;
  rightTemplates = other->rightTemplates;
  zoneTemplates = other->zoneTemplates;
  eyeTemplateLuminance = other->eyeTemplateLuminance;
  MakeTemplates = other->MakeTemplates;
  Pad = other->Pad;
  TemplateNoPixels = other->TemplateNoPixels;
  TemplateNoLines = other->TemplateNoLines;
  AimEyeDistance = other->AimEyeDistance;
  TemplateEyeDistance = other->TemplateEyeDistance;
  MaxTilt = other->MaxTilt;
  TStep = other->TStep;
  SStep = other->SStep;
  NoSeparations = other->NoSeparations;
  NoAngles = other->NoAngles;
  for (int i = 0; i < 3; ++i) nSeparation[i] = other->nSeparation[i];
  faceVerifierData = other->faceVerifierData;
  NumPairsVer = other->NumPairsVer;
  CorrectionSizeRatio = other->CorrectionSizeRatio;
  bOwnTemplateImages = 0;
  bOwnFaceDetectionData = 0;
  return nullptr;
}

const char *RE_Parameters::initializeWithPath(const char *path, std::uint8_t needTemplates, const char *rootDir) {
  std::string folder;
  if (rootDir == nullptr && path != nullptr) {
    const std::string text(path);
    std::size_t cut = text.rfind('/');
    if (cut == std::string::npos) cut = text.rfind('\\');
    if (cut != std::string::npos) {
      folder = text.substr(0, std::min(cut, kMaxPathLength));
      rootDir = folder.c_str();
    }
  }
  return Initialize(path, needTemplates, rootDir);
}

std::string RE_Parameters::debugFilePath(const char *pictureName, const char *suffix) const {
  if (TmpDirName == nullptr) return std::string();
  std::string name = pictureName != nullptr ? pictureName : "";
  // The picture's name comes from outside: no separator, drive colon or
  // parent step may take the file out of the debug folder.
  for (char &c : name)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  if (name.empty() || name == "." || name == "..") name.insert(0, "_");
  return std::string(TmpDirName) + "/" + name + (suffix != nullptr ? suffix : "");
}
