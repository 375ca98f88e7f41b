#include "redeyeParameterText.h"

#include "eyeTemplateImage.h"

std::string redeyeParameterText() {
  std::string text = R"(/* Red-eye detection and correction settings of the automatic red-eye analysis. */
/* File names are relative to the AREA folder. Written by tools/redeye; do not edit by hand. */

/* Diagnostics, all off */
TmpDirName redeyeDebug
Training 0
CombinedTraining 0
Verbose 0
Debug 0
ForceMarkDefect 0
CrosshairDefinition 1 18 -1 -1 -1
UseMMX 0
Write_RE_Dat 0
OrientationUnknown 1

/* Colour tables */
SkinColorFileName redeye\skinColor.txt
REColorFileName redeye\redEyeColor.txt

/* Segmentation and labelling of 12-bit pictures */
MaxValue 4095
L_scale 8
S_scale 4
T_scale 4
MinPeakPixels 0.002
MaxNoPeaks 12
MinNoPixels 64
MaxNoRegions 40
MaxNoLabels 255
UseAltSegmentation 1
UseBothMaps 1
AltSegBoundary 10
MaxAltSkinCandidates 10
SearchStrategy 0

/* Skin regions */
MaxSkinRegions 20
MaxBestSkinRegions 8
FaceHoles 1
Merge 1
MinMergeFraction 0.25
MaxMergeColorDistance 12
Split 1
W_split 5

/* Resizing and regions of interest */
Margin 0.1
Boundary 8
EllipseRadius 1.2
MaxAreaFraction 0.5
MinAreaFraction 0.0005
MaxPrescale 4
MinPrescale 0.25
FaceWidthEyeDistanceRatio 2.2
AimEyeDistance 24

/* Red-eye candidates */
MaxCandidates 40
W_close 3
W_open 3
W_peak 5
GlintRadius 2
MaxBestCandidates 12
GrowRatio 0.6

/* Eye templates: made on demand from the template image */
TemplateFileName redeye\eyeTemplate.tif
TemplateDir redeye\templates
TemplateMaxValue 4095
MakeTemplates -1
NoZones 3
LookAround 2
SStep 0.25
MaxTilt 15
TStep 5
)";
  text += "TemplateEyeDistance " + std::to_string(EyeTemplateImage::kEyeDistance) + "\n";
  text += R"(Gamma 0.45
MaxPairs 40

/* Defect analysis */
Y_delta 12
H_delta 20
S_delta 25
SizeToPupil 0.12
MinEyeDistance 8

/* Discriminants: cluster models of the classes and their counterparts */
FaceClustersFileName redeye\clusters\FaceClusters.txt
DefectClusters1FileName redeye\clusters\DefectClusters1.txt
DefectClusters2FileName redeye\clusters\DefectClusters2.txt
PairClustersFileName redeye\clusters\PairClusters.txt
ResultsClustersFileName redeye\clusters\ResultsClusters.txt
NonFaceClustersFileName redeye\clusters\NonFaceClusters.txt
NonDefectClusters1FileName redeye\clusters\NonDefectClusters1.txt
NonDefectClusters2FileName redeye\clusters\NonDefectClusters2.txt
NonPairClustersFileName redeye\clusters\NonPairClusters.txt
NonResultsClustersFileName redeye\clusters\NonResultsClusters.txt
MinFaceDiscriminant 0.3
MinDefectDiscriminant1 0.3
MinDefectDiscriminant2 0.3
MinPairDiscriminant 0.4
MinResultsDiscriminant 0.5

/* Scoring ramps */
nPeak 0.05 1
nJPF 0.2 1
nSat 30 100
nSize 12 3 400
nAspectRatio 1 4
nFit 0.4 1
nSigma 5 15 30
nCorr 0 1
nZCorr -1 2
nSeparation 1 0.75 1.5
nSizeToPupil 1 0.2 5
nConSize 0 0.8
nConColor 0 40
nConSigma 0 1

/* Face detector and verifiers (the S2 tables in redeye\S2) */
ApplyFaceDetector 1
FaceVerifierType 2
NumPairsVer 5
MinFaceDetectorScore -1000
FDTrainingDataDir redeye
LVQDataFileName redeye\lvq.txt
MinLVQDistanceRatio 1

/* Correction */
CorrectGrowRatio 0.6
CorrectionSizeRatio 2
DefectCloseWidth 2
DefectDilateWidth 1
DefectBlendWidth 2
Y_aim 15
H_aim 120
S_aim 5
Regrain 0.5
Corr_underGrow 1
Corr_blend 1
Corr_neutralRecolor 1
Corr_centroidMethod 0
Corr_codeValuesPerStop 188
Corr_CVShift 0
Corr_ShiftStops 0
Corr_ScaleFactor 1
Corr_lowGrowRatio 0.5
Corr_highGrowRatio 1.6
Corr_growError 2

/* Red-eye indicator */
indSizeMin 4
indSizeMax 400
indYMin 5
indYMax 70
indHueAim 120
indHueMin 90
indHueMax 150
indSatMin 40
indSatMax 100
indFitMin 0.5
indFitMax 1

/* Iris and pupil fit */
Iris_mode 1
Iris_minIDD 70
Iris_edgeThreshold 28
Iris_colorOffset 2.5
Iris_colorDelta 5
Iris_std1Offset 10
Iris_std1Delta 10
Iris_minimumEdgePortion 0.02
Iris_minimumEdgePixels 100
Iris_classifySingleCircles 0
Iris_pupilCushion 2
Iris_drawCircles 0
Iris_trimPupilProb 0.6
Iris_trimIrisProb 0.35
Iris_promoteToTrimPupil 0.89
Iris_promoteToTrimIris 0.78
Iris_inside 0.35
Iris_outside 0.55
Iris_updown 0.2
Iris_lowerLimitRadius 6.5
Iris_preventOvergrow 0
Iris_dataRange 255
)";
  return text;
}
