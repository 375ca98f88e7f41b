/*
 * Pins down the text that RE_Parameters::print writes: the whole of it for an untouched set, and
 * chosen lines for a set filled from a file. The first test therefore fixes the default values as
 * well as the layout, and a changed default fails it even when print is unchanged. The second goes
 * through readParameterFile first and shows where the printed form differs from what was read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RE_Parameters.h"
#include "temp_dir.h"

namespace {

// Compared as a whole, so order, indentation and the final newline all count; the text starts
// right after the opening parenthesis to avoid an empty first line. Names not set print as two
// quotes with nothing between. The output is no parameter file: labels are joined to values by an
// equals sign, and some differ from the keys, as Write_RE_Data does from the key Write_RE_Dat.
const char *const kFreshSet = R"(RE_Parameters:
  RootDirName=''
  ParameterFileName=''
  _NeedTemplates=1
  TmpDirName=''
  Training=0
  CombinedTraining=0
  Verbose=0
  Debug=0
  UseMMX=0
  Write_RE_Data=0
  OrientationUnknown=1
  Segmentation and labeling parameters...
     MaxValue=0
     L_scale=0
     S_scale=0
     T_scale=0
     MinPeakPixels=0
     MaxNoPeaks=0
     MinNoPixels=0
     MaxNoRegions=0
     MaxNoLabels=0
  Skin region parameters...
     MaxSkinRegions=0
     MaxBestSkinRegions=0
     FaceHoles=0
     Merge=0
     MinMergeFraction=0
     MaxMergeColorDistance=0
     Split=0
     W_split=0
  Resizing and ROI parameters...
     Margin=0
     Pad=0
     Boundary=0
     EllipseRadius=0
     MaxAreaFraction=0
     MinAreaFraction=0
     MaxPrescale=0
     MinPrescale=0
     FaceWidthEyeDistanceRatio=0
     AimEyeDistance=0
  Candidate redeye pixel parameters...
     MaxCandidates=0
     W_close=0
     W_open=0
     W_peak=0
     GlintRadius=0
     MaxBestCandidates=0
  GrowRatio=0
  Template matching parameters...
     TemplateFileName=''
     TemplateDir=''
     TemplateMaxValue=0
     TemplateNoPixels=0
     TemplateNoLines=0
     MakeTemplates=-1
     NoZones=0
     LookAround=0
     NoSeparations=0
     SStep=0
     MaxTilt=0
     TStep=0
     NoAngles=0
     TemplateEyeDistance=0
     Gamma=0
     MaxPairs=0
  bOwnTemplateImages=1
  bOwnFaceDetectionData=1
  bForceMarkDefect=0
  Defect analysis parameters...
     Y_delta=0
     H_delta=0
     S_delta=0
     SizeToPupil=0
     MinEyeDistance=0
  Discriminant thresholds...
     MinFaceDiscriminant=0
     MinDefectDiscriminant1=0
     MinDefectDiscriminant2=0
     MinPairDiscriminant=0
     MinResultsDiscriminant=0
  Scoring functions...
     nPeak=[0, 0]
     nJPF=[0, 0]
     nSat=[0, 0]
     nSize=[0, 0]
     nAspectRatio=[0, 0]
     nFit=[0, 0]
     rParams.nSigma=[0, 0, 0]
     nCorr=[0, 0]
     nZCorr=[0, 0]
     nSeparation=[0, 0, 0]
     nSizeToPupil=[0, 0, 0]
     nConSize=[0, 0]
     nConColor=[0, 0]
     nConSigma=[0, 0]
  Face detector parameters...
     ApplyFaceDetector=1
     MinFaceDetectorScore=0
     LVQDataFileName=''
     FDTrainingDataDir=''
     MinLVQDistanceRatio=0
  Correction parameters...
     CorrectGrowRatio=0
     DefectCloseWidth=0
     DefectDilateWidth=0
     DefectBlendWidth=0
     Y_aim=0
     H_aim=0
     S_aim=0
     Regrain=0
     Corr_underGrow=0
     Corr_blend=0
     Corr_neutralRecolor=0
     Corr_centroidMethod=0
     Corr_codeValuesPerStop=188
     Corr_CVShift=0
     Corr_ShiftStops=0
     Corr_ScaleFactor=1
     Corr_lowGrowRatio=0.5
     Corr_highGrowRatio=1.6
     Corr_growError=2
UseAltSegmentation=1
UseBothMaps=1
AltSegBoundary=10
MaxAltSkinCandidates=10
SearchStrategy=0
Red eye indicator parameters...
     indSizeMin=0
     indSizeMax=0
     indYMin=0
     indYMax=0
     indHueAim=0
     indHueMin=0
     indHueMax=0
     indSatMin=0
     indSatMax=0
     indFitMin=0
     indFitMax=0
Iris detection parameters...
     Iris_mode=0
     Iris_minIDD=70
     Iris_edgeThreshold=28
     Iris_colorOffset=2.5
     Iris_colorDelta=5
     Iris_std1Offset=10
     Iris_std1Delta=10
     Iris_minimumEdgePortion=0.02
     Iris_minimumEdgePixels=100
     Iris_classifySingleCircles=0
     Iris_pupilCushion=2
     Iris_drawCircles=0
     Iris_trimPupilProb=0.6
     Iris_trimIrisProb=0.35
     Iris_promoteToTrimPupil=0.89
     Iris_promoteToTrimIris=0.78
     Iris_inside=0.35
     Iris_outside=0.55
     Iris_updown=0.2
     Iris_lowerLimitRadius=6.5
     Iris_preventOvergrow=0
     Iris_dataRange=255
end of RE_Parameters:
)";

TEST(RE_ParametersPrint, FreshSet) {
  RE_Parameters p;
  std::ostringstream out;
  // Compares addresses: print must hand back the very stream it was given, so that calls can be
  // chained.
  EXPECT_EQ(&RE_Parameters::print(out, p), &out);
  EXPECT_EQ(out.str(), kFreshSet);
}

TEST(RE_ParametersPrint, ReadValuesAndTexts) {
  korvel::testing::TempDir dir;
  // The keys are chosen for their printed form: nSize reads three values and prints two, nSigma
  // prints under rParams, and 0.45, which has no exact binary form, must still come out as 0.45.
  const std::string path =
      dir.write("p.par", "TmpDirName dbg nSize 1 2 3 nSigma 0.25 0.5 0.125 Corr_blend 1 Gamma 0.45 "
                         "CrosshairDefinition 9 9 9 9 9 NumPairsVer 7")
          .string();
  RE_Parameters p;
  // ASSERT, since the lines looked for below mean nothing if the file was not read.
  ASSERT_EQ(p.readParameterFile(path.c_str(), "root"), nullptr);
  std::ostringstream out;
  RE_Parameters::print(out, p);
  const std::string text = out.str();
  // Each line is searched for with its indentation and newline. The newline matters for nSize:
  // without the closing bracket and line end, a list printed as 1, 2, 3 could match as well.
  for (const std::string &line : std::vector<std::string>{"  RootDirName='root'\n", "  ParameterFileName='" + path + "'\n", "  TmpDirName='root\\dbg'\n",
        "     nSize=[1, 2]\n", "     rParams.nSigma=[0.25, 0.5, 0.125]\n", "     Corr_blend=1\n", "     Gamma=0.45\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Neither the crosshair nor the verifier's pair count is printed.
  EXPECT_EQ(text.find("Crosshair"), std::string::npos);
  EXPECT_EQ(text.find("NumPairsVer"), std::string::npos);
}

}  // namespace
