/*
 * Runs the initialisation of RE_Parameters on small parameter files and checks either the data it
 * loads or the exact error text it returns. Most tests append their own settings to a complete,
 * valid parameter file in the shared data folder, where a later setting overrides an earlier one,
 * so a single change decides the outcome. Tests that need a key to be absent write a short file of
 * their own and still pass the shared folder as root where data must be found. The sharing tests
 * initialise a first set and let a second borrow its templates and face verifier, so the first has
 * to be ready before and outlive the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FDTFVData.h"
#include "RE_LVQData.h"
#include "RE_Parameters.h"
#include "RE_ParametersFixtures.h"
#include "special_files.h"

namespace {

class RE_ParametersInitialize : public re_fixtures::DataFolderSuite {
 protected:
  // The name is the same for each call, so a set must be initialised from the returned path before
  // file is called again. Both helpers need the data folder and can be used only while the suite
  // is running.
  static std::string file(const std::string &extra) { return data->write("re.par", extra); }
  static std::string root() { return data->root(); }
};

TEST_F(RE_ParametersInitialize, LoadsEveryDataFile) {
  RE_Parameters p;
  // Initialize returns null on success and the failing step's text otherwise. ASSERT_STREQ matches
  // null only with null and prints the text if a step fails.
  ASSERT_STREQ(p.Initialize(file("").c_str(), 0, root().c_str()), nullptr);
  ASSERT_NE(p.faceVerifierData, nullptr);
  EXPECT_TRUE(p.faceVerifierData->loaded);
  EXPECT_TRUE(p.faceVerifierData->eyeOrderKnown);
  EXPECT_FALSE(p.faceVerifierData->mirroredViews);
  EXPECT_FALSE(p.faceVerifierData->getVerifier().s2()->cascade);
  ASSERT_NE(p.lvqData, nullptr);
  EXPECT_EQ(p.lvqData->prototypeCount(), 1);
  // The two bins come from the "0 2 2" axis lines that colorTable writes.
  EXPECT_EQ(p.SkinColor.bins1, 2);
  EXPECT_EQ(p.REColor.bins3, 2);
  // The first and the last of the ten cluster stems stand for the others.
  for (const RE_ClusterModel *m : {&p.FaceClusters, &p.NonResultsClusters}) EXPECT_EQ(m->clusterCount(), 1);
  EXPECT_EQ(p._NeedTemplates, 0);
  // TemplateFileName does name a picture here, but with 0 passed for the templates it is left
  // unread.
  EXPECT_EQ(p.eyeTemplateLuminance, nullptr);
  // The table can be indexed with any 16-bit sample; entries above MaxValue repeat the one at
  // MaxValue.
  ASSERT_NE(p.luminanceLut, nullptr);
  // The table in use is the MaxValue one: 4095 reaches the top of the
  // gamma table's step.
  EXPECT_EQ(p.luminanceLut[65535], p.luminanceLut[4095]);
}

// One change to the valid parameter file and the text that Initialize must return for it.
struct FailureCase {
  const char *name;
  std::string extra;
  std::int16_t needTemplates;
  const char *error;
};

// WithParamInterface supplies GetParam. As a test suite of its own, it gets its own DataFolder,
// which its cases share.
class RE_ParametersInitializeFailure : public RE_ParametersInitialize,
                                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RE_ParametersInitializeFailure, ReturnsTheStepsText) {
  const FailureCase &c = GetParam();
  RE_Parameters p;
  const char *error = p.Initialize(file(c.extra).c_str(), c.needTemplates, root().c_str());
  EXPECT_STREQ(error, c.error);
}

// The table holds settings instead of paths because it is built at program start, before the data
// folder exists. Cases about eye templates pass 1, since those steps are skipped with 0. Missing
// and unusable inputs are kept apart: none.txt cannot be opened, while skin.txt opens but is a
// colour table, not LVQ data. Likewise tmp exists without template files, whereas the folder none
// does not exist.
const FailureCase kFailures[] = {
    {"VerifierOtherThanS2", "FaceVerifierType 3", 0, "Which Face Verifier to use is not either S2"},
    {"TrainingFolderWithoutData", "FDTrainingDataDir bins", 0, "Can't load face detection parameter data (-11)"},
    {"LvqFileMissing", "LVQDataFileName none.txt", 0, "Can't open LVQDataFileName file (-20)"},
    {"LvqFileMalformed", "LVQDataFileName skin.txt", 0, "Can't read LVQ data file"},
    {"NoMaxValue", "MaxValue 0", 0, "Can't initialize the luminance LUT"},
    {"NoTemplateMaxValue", "TemplateMaxValue -5", 1, "Can't initialize the luminance LUT"},
    {"TemplateImageMissing", "TemplateFileName none.tif", 1,
     "Can't read eye template image from TemplateFileName (-13)"},
    {"TemplateImageNotATiff", "TemplateFileName skin.txt", 1,
     "Can't read eye template image from TemplateFileName (-13)"},
    {"TemplateBinsMissing", "MakeTemplates 0 TemplateDir tmp", 1, "Can't read / create template and zone images"},
    {"TemplateFolderMissing", "MakeTemplates 1 TemplateDir none", 1, "Can't make template and zone images (-17)"},
    {"TiltStepZero", "MakeTemplates 1 TStep 0 TemplateDir tmp", 1, "Can't make template and zone images (-17)"},
    {"SeparationStepNegative", "MakeTemplates 1 SStep -0.25 TemplateDir tmp", 1,
     "Can't make template and zone images (-17)"},
    {"NoTemplateEyeDistance", "TemplateEyeDistance 0", 1, "Can't create the EyeTemplate luminance image (-21)"},
    {"MarginBeyondAnyImage", "Margin 1e300", 1, "Can't create the EyeTemplate luminance image (-21)"},
    {"NoTemplateEyeDistanceWhenMaking", "MakeTemplates 1 TemplateDir tmp TemplateEyeDistance 0", 1,
     "Can't make template and zone images (-17)"},
    {"SkinColorMissing", "SkinColorFileName none.txt", 0, "Can't read SkinColor (-4)"},
};

// The case name becomes the last part of the test's name; GoogleTest requires it to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RE_ParametersInitializeFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// Names in the parameter file are read (and debug images written) inside
// the root folder only: a step up, a root, a drive or a device name is
// refused, with the key's own error where it has one (the files of colours
// and clusters) and with the key's name otherwise.
TEST_F(RE_ParametersInitialize, NamesThatLeadOutOfTheRootAreRefused) {
  // Backslashes and drive letters count as path syntax on whatever platform the test runs. The
  // TmpDirName case goes one folder down and two up, so it ends beside the root folder and not in
  // it, although it starts with a harmless name.
  const struct {
    const char *line;
    const char *error;
  } cases[] = {
      {"SkinColorFileName ..\\skin.txt", "Can't read SkinColor (-4)"},
      {"FaceClustersFileName /etc/passwd", "Can't read FaceClusters (-7)"},
      {"TmpDirName redeye\\..\\..\\out", "Can't read TmpDirName parameter value, a name outside the parameter folder"},
      {"LVQDataFileName C:\\lvq.txt", "Can't read LVQDataFileName parameter value, a name outside the parameter folder"},
      {"TemplateDir NUL", "Can't read TemplateDir parameter value, a name outside the parameter folder"},
  };
  for (const auto &c : cases) {
    RE_Parameters p;
    EXPECT_EQ(std::string(p.Initialize(file(std::string("\n") + c.line + "\n").c_str(), 0, root().c_str())), c.error)
        << c.line;
  }
}

// A data file named in the parameter file that is not a regular file is
// refused at its open with its key's own text: nothing is read from a
// folder, and a FIFO that nobody writes does not hold the initialisation.
TEST_F(RE_ParametersInitialize, DataFilesThatAreNotFilesAreRefusedAtOnce) {
  // The parent folder has to exist before the special files are put into it.
  std::filesystem::create_directories(data->path() / "special");
  korvel::testing::SpecialFiles special(data->path() / "special");
  const struct {
    const char *key;
    std::int16_t needTemplates;
    const char *error;
  } keys[] = {
      {"LVQDataFileName", 0, "Can't open LVQDataFileName file (-20)"},
      {"SkinColorFileName", 0, "Can't read SkinColor (-4)"},
      {"FaceClustersFileName", 0, "Can't read FaceClusters (-7)"},
      {"TemplateFileName", 1, "Can't read eye template image from TemplateFileName (-13)"},
  };
  // A plain open of a FIFO for reading blocks until a writer appears, so the refusal must come
  // without waiting for one. The four keys are read by different steps, and each is tried with all
  // three kinds of entry.
  for (const auto &k : keys)
    for (const char *name : {"special/fifo", "special/socket", "special/folder"}) {
      RE_Parameters p;
      // The key already stands in the valid file, so this repeated setting replaces a good name.
      const std::string extra = std::string(k.key) + " " + name;
      const char *error = p.Initialize(file(extra).c_str(), k.needTemplates, root().c_str());
      EXPECT_STREQ(error, k.error) << extra;
    }
  EXPECT_FALSE(special.released());
}

TEST_F(RE_ParametersInitialize, FaceDetectionNeedsATrainingFolder) {
  // data->write puts FDTrainingDataDir into whatever it writes, so a file without that key has to
  // be made separately. Face detection is on unless switched off, which makes the missing key an
  // error.
  korvel::testing::TempDir dir;
  const std::string path = dir.write("nofd.par", "MaxValue 255").string();
  RE_Parameters p;
  EXPECT_STREQ(p.Initialize(path.c_str(), 0, nullptr),
               "FDTrainingDataDir is NULL, must be specified if using face detection (-11)");
}

TEST_F(RE_ParametersInitialize, LvqFileNameMustBeGiven) {
  korvel::testing::TempDir dir;
  // fd is looked up in the root folder passed below, not beside this file, so the verifier loads
  // and the initialisation gets as far as the LVQ step.
  const std::string path = dir.write("nolvq.par", "MaxValue 255 FDTrainingDataDir fd").string();
  RE_Parameters p;
  EXPECT_STREQ(p.Initialize(path.c_str(), 0, root().c_str()), "LVQDataFileName is empty (-20)");
}

TEST_F(RE_ParametersInitialize, CombinedTrainingLoadsTheVerifierButNoLvqData) {
  korvel::testing::TempDir dir;
  // The same settings as in the test above plus CombinedTraining, which turns the missing
  // LVQDataFileName from an error into a step left out.
  const std::string path = dir.write("ct.par", "MaxValue 255 FDTrainingDataDir fd CombinedTraining 1").string();
  RE_Parameters p;
  ASSERT_EQ(p.Initialize(path.c_str(), 0, root().c_str()), nullptr);
  EXPECT_NE(p.faceVerifierData, nullptr);
  EXPECT_EQ(p.lvqData, nullptr);
}

TEST_F(RE_ParametersInitialize, WithoutFaceDetectionNeitherIsLoaded) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("nofd.par", "MaxValue 255").string();
  RE_Parameters p;
  // Set before Initialize, because it decides which steps run. The same one-line file fails with
  // the detector on, for want of a training folder.
  p.ApplyFaceDetector = 0;
  ASSERT_EQ(p.Initialize(path.c_str(), 0, nullptr), nullptr);
  EXPECT_EQ(p.faceVerifierData, nullptr);
  EXPECT_EQ(p.lvqData, nullptr);
}

TEST_F(RE_ParametersInitialize, InitialisingAgainReplacesTheVerifierAndLvqData) {
  RE_Parameters p;
  ASSERT_EQ(p.Initialize(file("").c_str(), 0, root().c_str()), nullptr);
  // The second call meets a set that already holds data; a single prototype afterwards shows that
  // the data was replaced and not added to.
  ASSERT_EQ(p.Initialize(file("").c_str(), 0, root().c_str()), nullptr);
  EXPECT_TRUE(p.faceVerifierData->isReady());
  EXPECT_EQ(p.lvqData->prototypeCount(), 1);
}

TEST_F(RE_ParametersInitialize, RootFolderFromThePath) {
  const std::string path = file("");
  RE_Parameters p;
  // With a null root the folder of the parameter file itself becomes the root.
  ASSERT_EQ(p.initializeWithPath(path.c_str(), 0, nullptr), nullptr);
  EXPECT_EQ(std::string(p.RootDirName), root());
  // Names are stored already joined to the root, with a backslash as the separator even where the
  // platform uses a slash.
  EXPECT_EQ(std::string(p.LVQDataFileName), root() + "\\lvq.txt");
}

TEST_F(RE_ParametersInitialize, SharingTakesTheOtherSetsTemplatesAndVerifier) {
  auto first = std::make_unique<RE_Parameters>();
  // Templates are asked for here, as otherwise there would be no template picture to share.
  ASSERT_EQ(first->Initialize(file("").c_str(), 1, root().c_str()), nullptr);
  ASSERT_NE(first->eyeTemplateLuminance, nullptr);
  RE_Parameters shared;
  // These settings try to change what the shared templates were built with. The second set must
  // take such values from the first, so MaxTilt stays 10 instead of 30 and TStep 5 instead of 1,
  // while Boundary, which is not tied to the templates, becomes 6 as written.
  ASSERT_EQ(shared.InitializeSharing(
                file("MaxTilt 30 TStep 1 SStep 9 nSeparation 7 7 7 AimEyeDistance 3 NumPairsVer 9 "
                     "CorrectionSizeRatio 5 MakeTemplates 0 Boundary 6")
                    .c_str(),
                first.get(), root().c_str()),
            nullptr);
  EXPECT_EQ(shared.eyeTemplateLuminance, first->eyeTemplateLuminance);
  EXPECT_EQ(shared.faceVerifierData, first->faceVerifierData);
  // LVQ data is not shared: the second set loads its own copy from the same file.
  EXPECT_NE(shared.lvqData, first->lvqData);
  EXPECT_EQ(shared.MakeTemplates, -1);
  EXPECT_DOUBLE_EQ(shared.MaxTilt, 10.0);
  EXPECT_DOUBLE_EQ(shared.TStep, 5.0);
  EXPECT_DOUBLE_EQ(shared.SStep, 0.25);
  EXPECT_DOUBLE_EQ(shared.nSeparation[2], 1.5);
  EXPECT_DOUBLE_EQ(shared.AimEyeDistance, 20.0);
  EXPECT_EQ(shared.NumPairsVer, 5);
  EXPECT_DOUBLE_EQ(shared.CorrectionSizeRatio, 2.0);
  EXPECT_EQ(shared.Pad, first->Pad);
  EXPECT_EQ(shared.TemplateNoPixels, 30);
  EXPECT_EQ(shared.Boundary, 6);
  // Both flags at 0 mark the template and verifier pointers as borrowed, so this set must not free
  // them.
  EXPECT_EQ(shared.bOwnTemplateImages, 0);
  EXPECT_EQ(shared.bOwnFaceDetectionData, 0);
  EXPECT_EQ(shared._NeedTemplates, 1);
}

TEST_F(RE_ParametersInitialize, SharingSetGoesFirstAndLeavesTheOthersDataWhole) {
  RE_Parameters first;
  ASSERT_EQ(first.Initialize(file("").c_str(), 1, root().c_str()), nullptr);
  {
    // The inner scope destroys the borrowing set while the first is still in use. If its
    // destructor freed the borrowed data, the checks below would read released memory and the
    // first set would free it again.
    RE_Parameters shared;
    ASSERT_EQ(shared.InitializeSharing(file("").c_str(), &first, root().c_str()), nullptr);
  }
  ASSERT_NE(first.eyeTemplateLuminance, nullptr);
  EXPECT_TRUE(first.eyeTemplateLuminance->isUsable());
  EXPECT_TRUE(first.faceVerifierData->isReady());
}

TEST_F(RE_ParametersInitialize, DebugFilesStayInTheDebugFolder) {
  RE_Parameters p;
  // Until a TmpDirName has been read there is no debug folder, and the path comes back empty.
  EXPECT_EQ(p.debugFilePath("x", "-re.dat"), "");
  korvel::testing::TempDir dir;
  // Reading the parameter file is enough here; no data file is loaded, so /data need not exist.
  ASSERT_EQ(p.readParameterFile(dir.write("d.par", "TmpDirName dbg").string().c_str(), "/data"), nullptr);
  // Slashes, backslashes and colons turn into underscores one for one, so C:\w\p becomes C__w_p.
  // With its slashes replaced, ../../etc/x is a single file name and cannot climb. An empty name
  // and a bare .. get an underscore in front instead.
  const std::pair<const char *, const char *> cases[] = {{"roll_12", "/data\\dbg/roll_12-re.dat"},
                                                         {"../../etc/x", "/data\\dbg/.._.._etc_x-re.dat"},
                                                         {"..", "/data\\dbg/_..-re.dat"},
                                                         {"C:\\w\\p", "/data\\dbg/C__w_p-re.dat"},
                                                         {"", "/data\\dbg/_-re.dat"}};
  for (const auto &[name, expected] : cases) EXPECT_EQ(p.debugFilePath(name, "-re.dat"), expected) << name;
}

}  // namespace
