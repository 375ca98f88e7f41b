// The red-eye engine's one parameter set: every tuning value of detection,
// correction and iris search, and the data loaded once per parameter file
// (colour tables, cluster models, eye templates, luminance table, face
// verifier and LVQ data). The engine objects borrow it and never free it.
//
// Initialisation reports failure by an error text, null on success. Every
// text returned is either a literal or held by the set itself, so it stays
// valid for as long as the set lives.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "JImage.h"
#include "RE_ClusterModel.h"
#include "RE_ColorTable.h"
#include "RE_Round.h"

class FDTFVData;
class RE_LVQData;

class RE_Parameters {
 public:
  // Limits of the parameter file's tokens: longer ones are refused.
  static constexpr std::size_t kMaxKeyLength = 79;
  static constexpr std::size_t kMaxPathLength = 1023;
  static constexpr std::int32_t kLuminanceEntries = 65536;

  RE_Parameters();
  ~RE_Parameters();
  RE_Parameters(const RE_Parameters &) = delete;
  RE_Parameters &operator=(const RE_Parameters &) = delete;

  const char *Initialize(const char *path, std::int16_t needTemplates, const char *rootDir);
  // Reads the file but borrows the templates and face-verifier data of
  // `other`, which must outlive this set.
  const char *InitializeSharing(const char *path, RE_Parameters *other, const char *rootDir);
  // Initialize with the root folder taken from the path when none is given.
  const char *initializeWithPath(const char *path, std::uint8_t needTemplates, const char *rootDir);
  const char *readParameterFile(const char *path, const char *rootDir);
  const char *parse(const char *path);
  const char *readLVQData();
  // Frees what the set owns except the colour tables and cluster models.
  void release();
  static std::ostream &print(std::ostream &out, const RE_Parameters &set);

  // 0, -1 for a maximum the table cannot be built for, -2 out of memory.
  std::int32_t initLuminanceLut(std::int16_t maxValue);
  // An 8-bit image of plane 2 through the luminance table, or null.
  JImage8 *luminanceImage(const JImage16 &image) const;
  // One template and zone image from eyeTemplateLuminance; 1, or 0 with
  // both outputs null.
  std::int32_t makeTemplate(bool mirror, double tilt, double scale, JImage8 *&templ, JImage8 *&zones) const;
  static JImage8 *resizeZones(const JImage8 &zones, std::int32_t width, std::int32_t height);
  // 0, or -1 when the working copy cannot be made.
  static std::int32_t rotateZones(JImage8 &zones, double cx, double cy, double angle);

  // Where a debug or log file named after a picture goes: `TmpDirName`, a
  // separator and the name with every character that could leave the folder
  // replaced; empty without `TmpDirName`.
  std::string debugFilePath(const char *pictureName, const char *suffix) const;

  // The processor check behind "UseMMX"; replaceable for tests.
  using MmxProbe = bool (*)();
  static MmxProbe mmxProbe;

  char *RootDirName;
  char *ParameterFileName;
  std::uint8_t _NeedTemplates;
  char *TmpDirName;
  std::int16_t Training;
  std::int16_t CombinedTraining;
  std::int16_t Verbose;
  std::int16_t Debug;
  std::int16_t bForceMarkDefect;
  std::int16_t CrosshairDefinition[5];
  std::int16_t UseMMX;
  std::int16_t Write_RE_Data;
  std::int16_t OrientationUnknown;
  std::int16_t MaxValue;
  double L_scale, S_scale, T_scale;
  double MinPeakPixels;
  std::int32_t MaxNoPeaks, MinNoPixels, MaxNoRegions, MaxNoLabels;
  RE_ColorTable SkinColor;
  std::int16_t MaxSkinRegions, MaxBestSkinRegions, FaceHoles;
  std::int16_t Merge;
  double MinMergeFraction, MaxMergeColorDistance;
  std::int16_t Split, W_split;
  double Margin;
  std::int16_t Pad;
  std::int16_t Boundary;
  double EllipseRadius, MaxAreaFraction, MinAreaFraction, MaxPrescale, MinPrescale;
  double FaceWidthEyeDistanceRatio, AimEyeDistance;
  RE_ColorTable REColor;
  std::int16_t MaxCandidates, W_close, W_open, W_peak, GlintRadius;
  std::int32_t MaxBestCandidates;
  double GrowRatio;
  std::uint8_t *luminanceLut;
  char *TemplateFileName;
  char *TemplateDir;
  std::int16_t TemplateMaxValue, TemplateNoPixels, TemplateNoLines;
  std::int16_t MakeTemplates;
  std::int16_t NoZones, LookAround, NoSeparations;
  double SStep, MaxTilt, TStep;
  std::int16_t NoAngles;
  double TemplateEyeDistance, Gamma;
  std::int32_t MaxPairs;
  std::int16_t UseAltSegmentation, UseBothMaps, AltSegBoundary;
  std::int32_t MaxAltSkinCandidates;
  std::int16_t SearchStrategy;
  std::int16_t bOwnTemplateImages, bOwnFaceDetectionData;
  JImage8 **leftTemplates, **rightTemplates, **zoneTemplates;
  JImage8 *eyeTemplateLuminance;
  std::uint8_t *leftTemplateData, *rightTemplateData, *zoneTemplateData;
  double Y_delta, H_delta, S_delta, SizeToPupil, MinEyeDistance;
  RE_ClusterModel FaceClusters, DefectClusters1, DefectClusters2, PairClusters, ResultsClusters;
  RE_ClusterModel NonFaceClusters, NonDefectClusters1, NonDefectClusters2, NonPairClusters, NonResultsClusters;
  double MinFaceDiscriminant, MinDefectDiscriminant1, MinDefectDiscriminant2, MinPairDiscriminant,
      MinResultsDiscriminant;
  double nPeak[2], nJPF[2], nSat[2], nSize[3], nAspectRatio[2], nFit[2], nSigma[3], nCorr[2], nZCorr[2];
  double nSeparation[3], nSizeToPupil[3], nConSize[2], nConColor[2], nConSigma[2];
  std::int16_t ApplyFaceDetector;
  double MinFaceDetectorScore;
  char *LVQDataFileName;
  char *FDTrainingDataDir;
  FDTFVData *faceVerifierData;
  RE_LVQData *lvqData;
  double MinLVQDistanceRatio;
  std::int16_t FaceVerifierType;
  std::int32_t NumPairsVer;
  double CorrectGrowRatio, CorrectionSizeRatio, DefectCloseWidth, DefectDilateWidth, DefectBlendWidth;
  double Y_aim, H_aim, S_aim, Regrain;
  std::uint8_t Corr_underGrow, Corr_blend, Corr_neutralRecolor;
  std::int16_t Corr_centroidMethod, Corr_codeValuesPerStop, Corr_CVShift;
  double Corr_ShiftStops, Corr_ScaleFactor, Corr_lowGrowRatio, Corr_highGrowRatio;
  std::int32_t Corr_growError;
  std::int32_t Iris_mode, Iris_minIDD, Iris_edgeThreshold;
  double Iris_colorOffset, Iris_colorDelta;
  std::int32_t Iris_std1Offset, Iris_std1Delta;
  double Iris_minimumEdgePortion;
  std::int32_t Iris_minimumEdgePixels, Iris_classifySingleCircles;
  double Iris_pupilCushion;
  std::int32_t Iris_drawCircles;
  double Iris_trimPupilProb, Iris_trimIrisProb, Iris_promoteToTrimPupil, Iris_promoteToTrimIris;
  double Iris_inside, Iris_outside, Iris_updown, Iris_lowerLimitRadius;
  std::int32_t Iris_preventOvergrow, Iris_dataRange;
  double indSizeMin, indSizeMax, indYMin, indYMax, indHueAim, indHueMin, indHueMax;
  double indSatMin, indSatMax, indFitMin, indFitMax;

 private:
  const char *prepareTemplates();
  // The template images, data blocks and luminance image, when owned.
  void releaseTemplates();
  std::int32_t makeTemplates(const JImage8 &luminance, const JImage8 &zones);
  std::int32_t readTemplates();
  // Template counts from the parameters; false when they give none.
  bool countTemplates();
  bool allocateTemplateArrays();
  // False when the scaled template, its margin or the look-around does not
  // fit the 16-bit sizes.
  bool setPad(std::int32_t width, std::int32_t height, double t);
  std::string templatePath(const char *name) const;
  // Keeps a text built at run time and returns it.
  const char *keepError(std::string text);

  std::string errorText_;
};
