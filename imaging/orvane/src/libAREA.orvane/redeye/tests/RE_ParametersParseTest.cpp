/*
 * Writes short parameter texts into a temporary folder, reads them into fresh sets, and checks the
 * returned error text together with the members left behind. Rows of one table go through a single
 * parameterised body that calls parse with the path alone. The tests after it take what needs more
 * than one row: the processor probe, a root folder given to readParameterFile, long lists of file
 * keys and the lifetime of the error text. A null return means the file was read. The static
 * RE_Parameters::mmxProbe outlives a test, so the test that swaps it puts it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "RE_Parameters.h"
#include "RE_ParametersFixtures.h"
#include "temp_dir.h"

namespace {

// One text to parse and what must follow. The text is a std::string, not a pointer, because some
// rows join it from pieces, such as a path of 1023 characters.
struct ParseCase {
  const char *name;
  std::string text;
  const char *error;  // null: the file reads without error
  std::function<void(const RE_Parameters &)> check;
};

// Fixed answers for RE_Parameters::mmxProbe, so that the results do not depend on the processor
// the tests run on.
bool noMmx() { return false; }
bool withMmx() { return true; }

class RE_ParametersParse : public ::testing::TestWithParam<ParseCase> {};

// The body shared by the table's rows. Each row gets its own folder and its own set, so no value
// carries over from one row to the next.
TEST_P(RE_ParametersParse, ReadsTheFileAsTheCaseSays) {
  const ParseCase &c = GetParam();
  korvel::testing::TempDir dir;
  const std::string path = dir.write("re.par", c.text).string();
  RE_Parameters p;
  const char *error = p.parse(path.c_str());
  // The message is streamed only when the comparison fails, and error is then not null.
  if (c.error == nullptr)
    EXPECT_EQ(error, nullptr) << error;
  else
    EXPECT_STREQ(error, c.error);
  // Runs after a refused file too, so a row can state which settings were kept from before the
  // error. An empty std::function would throw here, so a row with nothing to check passes an empty
  // lambda.
  c.check(p);
}

// The two sides of the token limit. They must stay above kCases, whose rows are built from them:
// within one source file such objects are initialised in the order they are defined.
const std::string k79(79, 'k');
const std::string k80(80, 'k');

// In the checks a 0 for MaxValue, Boundary or Margin means the value was never stored, since a
// fresh set holds 0 there. For that reason the rows give these keys nonzero values.
const ParseCase kCases[] = {
    {"NumbersOfEachType", "MaxValue 4095 Gamma 0.45 MaxNoPeaks 70000 Corr_blend 5 nSize 1 2.5 -3\n", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.MaxValue, 4095);
       EXPECT_DOUBLE_EQ(p.Gamma, 0.45);
       // 70000 needs more than 16 bits and is taken here, while a later row has MaxValue refuse
       // 40000: the range is checked for each member's own type.
       EXPECT_EQ(p.MaxNoPeaks, 70000);
       // The file says 5; the member is a flag and keeps only whether the value was nonzero.
       EXPECT_EQ(p.Corr_blend, 1);
       EXPECT_DOUBLE_EQ(p.nSize[1], 2.5);
       EXPECT_DOUBLE_EQ(p.nSize[2], -3.0);
     }},
    {"LinesHaveNoMeaning", "MaxValue\n\n  255\tBoundary\r\n+7", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.MaxValue, 255);
       // A leading plus sign is accepted, and the value may be the very last thing in the file,
       // with no newline after it.
       EXPECT_EQ(p.Boundary, 7);
     }},
    {"CommentBetweenSettings", "MaxValue 12 /* a comment of several words */ Boundary 3", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.MaxValue, 12);
       EXPECT_EQ(p.Boundary, 3);
     }},
    {"OneTokenCommentRunsToTheNextEnd", "/*note*/ MaxValue 12 end*/ Boundary 3", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.MaxValue, 0);
       EXPECT_EQ(p.Boundary, 3);
     }},
    {"CommentsInARow", "/* one */ /* two */ Boundary 3 /* open to the end", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.Boundary, 3); }},
    // The opener is the value, and as a name it starts at the root.
    {"CommentOpenerAsAValue", "TmpDirName /* Boundary 3",
     "Can't read TmpDirName parameter value, a name outside the parameter folder",
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.TmpDirName, nullptr);
       // Reading stops at the refused value, so the setting after it is never reached.
       EXPECT_EQ(p.Boundary, 0);
     }},
    {"KeysAreCaseSensitive", "maxvalue 12 Boundary 3", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.MaxValue, 0);
       EXPECT_EQ(p.Boundary, 3);
     }},
    {"KeyWithEqualsSignSetsNothing", "MaxValue=12 MaxValue= 12 Boundary 3", nullptr,
     [](const RE_Parameters &p) {
       // Keys are compared as whole tokens, so neither MaxValue=12 nor MaxValue= is the key. The
       // lone 12 is no key either and is passed over.
       EXPECT_EQ(p.MaxValue, 0);
       EXPECT_EQ(p.Boundary, 3);
     }},
    {"UnknownKeyCostsItsValueToo", "Unknown 5 Boundary 3 MaxValuex 9 MaxValue 8", nullptr,
     [](const RE_Parameters &p) {
       // An unknown word is passed over alone, and the 5 after it is then passed over as another
       // unknown word. The row with a key of 79 characters shows this: Boundary follows that key
       // directly and is still set.
       EXPECT_EQ(p.Boundary, 3);
       EXPECT_EQ(p.MaxValue, 8);
     }},
    {"LastValueWins", "Boundary 3 Boundary 4 TmpDirName a TmpDirName b", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.Boundary, 4);
       EXPECT_STREQ(p.TmpDirName, "b");
     }},
    {"WriteReDatKeyHasNoFinalA", "Write_RE_Dat 1", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.Write_RE_Data, 1); }},
    {"PrintedNameIsNoKey", "Write_RE_Data 1", nullptr, [](const RE_Parameters &p) { EXPECT_EQ(p.Write_RE_Data, 0); }},
    {"ApplyFaceDetectorIsReadAndDropped", "ApplyFaceDetector 0 Boundary 3", nullptr,
     [](const RE_Parameters &p) {
       // The 0 in the file does not reach the member, which keeps the 1 of a fresh set. Code that
       // wants the detector off sets the member itself after constructing the set.
       EXPECT_EQ(p.ApplyFaceDetector, 1);
       EXPECT_EQ(p.Boundary, 3);
     }},
    {"ForceMarkDefectOutsideRangeBecomesOne", "ForceMarkDefect 7", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.bForceMarkDefect, 1); }},
    {"ForceMarkDefectTwoStays", "ForceMarkDefect 2", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.bForceMarkDefect, 2); }},
    {"CentroidMethodOutsideRangeBecomesZero", "Corr_centroidMethod 5", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.Corr_centroidMethod, 0); }},
    {"CentroidMethodTwoStays", "Corr_centroidMethod 2", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.Corr_centroidMethod, 2); }},
    {"CrosshairTakesFiveValues", "CrosshairDefinition 2 3 4 5 6 Boundary 1", nullptr,
     [](const RE_Parameters &p) {
       for (int i = 0; i < 5; ++i) EXPECT_EQ(p.CrosshairDefinition[i], i + 2);
       // Shows that the vector stops at five values: a sixth read would have taken the word
       // Boundary as a number.
       EXPECT_EQ(p.Boundary, 1);
     }},
    {"TwoAndThreeValueVectors", "nPeak 0.25 0.75 nSeparation 1 2 3 nConSigma -1 1", nullptr,
     [](const RE_Parameters &p) {
       EXPECT_DOUBLE_EQ(p.nPeak[0], 0.25);
       EXPECT_DOUBLE_EQ(p.nPeak[1], 0.75);
       EXPECT_DOUBLE_EQ(p.nSeparation[2], 3.0);
       EXPECT_DOUBLE_EQ(p.nConSigma[0], -1.0);
     }},
    {"ClusterKeysSkippedInTraining", "Training 1 FaceClustersFileName missing.txt Boundary 3", nullptr,
     [](const RE_Parameters &p) {
       // Training has to come before the cluster key. The next row shows that the file is read as
       // soon as its key is met, so a later Training 1 would come after the failure.
       EXPECT_EQ(p.FaceClusters.clusterCount(), 0);
       EXPECT_EQ(p.Boundary, 3);
     }},
    {"ClusterFileReadAtOnceOutsideTraining", "FaceClustersFileName missing.txt Boundary 3",
     "Can't read FaceClusters (-7)", [](const RE_Parameters &p) { EXPECT_EQ(p.Boundary, 0); }},
    {"TextWithoutRootStaysAsWritten", "TmpDirName debug\\out", nullptr,
     [](const RE_Parameters &p) { EXPECT_STREQ(p.TmpDirName, "debug\\out"); }},
    {"FileEndingAfterAFileKey", "Boundary 3 TemplateDir", "Can't read TemplateDir parameter value",
     [](const RE_Parameters &p) {
       EXPECT_EQ(p.Boundary, 3);
       EXPECT_EQ(p.TemplateDir, nullptr);
     }},
    {"KeyOf79CharactersIsAToken", k79 + " Boundary 3", nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(p.Boundary, 3); }},
    {"KeyOf80CharactersIsRefused", k80 + " Boundary 3", "Parameter file token longer than 79 characters",
     [](const RE_Parameters &p) { EXPECT_EQ(p.Boundary, 0); }},
    {"LongTokenInsideACommentIsRefused", "/* " + k80 + " */ Boundary 3",
     "Parameter file token longer than 79 characters", [](const RE_Parameters &) {}},
    {"PathOf1023CharactersIsTaken", "TmpDirName " + std::string(1023, 'p'), nullptr,
     [](const RE_Parameters &p) { EXPECT_EQ(std::strlen(p.TmpDirName), 1023u); }},
    {"PathOf1024CharactersIsRefused", "TmpDirName " + std::string(1024, 'p'),
     "Can't read TmpDirName parameter value, longer than 1023 characters",
     [](const RE_Parameters &p) { EXPECT_EQ(p.TmpDirName, nullptr); }},
    {"MalformedNumberStopsWithTheKey", "Boundary 3 MaxValue 1.5 Margin 2", "Can't read MaxValue parameter value",
     [](const RE_Parameters &p) {
       // Values stored before the error stay in the set; there is no rollback. 1.5 is refused for
       // an integer member rather than cut to 1.
       EXPECT_EQ(p.Boundary, 3);
       EXPECT_DOUBLE_EQ(p.Margin, 0.0);
     }},
    {"NumberTooLargeForItsMember", "MaxValue 40000", "Can't read MaxValue parameter value",
     [](const RE_Parameters &p) { EXPECT_EQ(p.MaxValue, 0); }},
    {"VectorCutShortByTheEnd", "nSize 1 2", "Can't read nSize parameter value", [](const RE_Parameters &) {}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RE_ParametersParse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

struct MmxCase {
  bool (*probe)();
  const char *text;
  std::int16_t expected;
};

// The stored value is 1 only if the file's number is nonzero and the probe says yes: 5 with a yes
// gives 1, 1 with a no gives 0, and 0 with a yes stays 0.
TEST(RE_ParametersParseMmx, NonzeroValueBecomesTheProcessorsAnswer) {
  const MmxCase cases[] = {{noMmx, "UseMMX 1", 0}, {withMmx, "UseMMX 5", 1}, {withMmx, "UseMMX 0", 0}};
  korvel::testing::TempDir dir;
  const RE_Parameters::MmxProbe saved = RE_Parameters::mmxProbe;
  for (const MmxCase &c : cases) {
    RE_Parameters::mmxProbe = c.probe;
    RE_Parameters p;
    EXPECT_EQ(p.parse(dir.write("mmx.par", c.text).string().c_str()), nullptr);
    EXPECT_EQ(p.UseMMX, c.expected) << c.text;
  }
  // The loop uses EXPECT, not ASSERT, so a failed case does not return before the probe is
  // restored.
  RE_Parameters::mmxProbe = saved;
}

TEST(RE_ParametersParseFile, NoPathOrNoFile) {
  RE_Parameters p;
  EXPECT_STREQ(p.parse(nullptr), "Can't open parameter file, NULL or empty path");
  EXPECT_STREQ(p.parse(""), "Can't open parameter file, NULL or empty path");
  korvel::testing::TempDir dir;
  EXPECT_STREQ(p.parse((dir / "missing.par").string().c_str()), "Can't open parameter file");
}

// The names are only joined and stored here: /data/area is not created by the test and the read
// still succeeds. The separator added is a backslash even after a root written with forward
// slashes.
TEST(RE_ParametersParseFile, RootFolderIsJoinedWithABackslash) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("re.par", "TmpDirName debug TemplateDir bins").string();
  RE_Parameters p;
  EXPECT_EQ(p.readParameterFile(path.c_str(), "/data/area"), nullptr);
  EXPECT_STREQ(p.RootDirName, "/data/area");
  EXPECT_STREQ(p.ParameterFileName, path.c_str());
  EXPECT_STREQ(p.TmpDirName, "/data/area\\debug");
  EXPECT_STREQ(p.TemplateDir, "/data/area\\bins");
}

// Every name the file gives stays inside the root folder: names that climb
// out, start at a root, name a device or lead out through a link are
// refused, even where a readable table waits outside; a plain name inside
// is read.
TEST(RE_ParametersParseFile, NamesThatLeaveTheRootFolderAreRefused) {
  korvel::testing::TempDir dir;
  dir.write("outside.txt", re_fixtures::colorTable());
  dir.write("area/inside.txt", re_fixtures::colorTable());
  // The link sits inside the root and points at its parent, so link/outside.txt holds no dots and
  // no root and still reaches the outer table. Checking the name's text alone would let it
  // through.
  std::filesystem::create_directory_symlink(dir.path(), dir / "area" / "link");
  const std::string root = (dir / "area").string();
  // Both slashes count as separators. sub\..\..\outside.txt goes into sub, back to the root folder
  // and then one above it. Device names are refused in either case and with an extension.
  const std::string hostile[] = {"..\\outside.txt",
                                 "../outside.txt",
                                 "sub\\..\\..\\outside.txt",
                                 "link/outside.txt",
                                 (dir / "outside.txt").string(),
                                 "\\\\server\\share\\outside.txt",
                                 "\\\\?\\C:\\outside.txt",
                                 "C:\\outside.txt",
                                 "C:outside.txt",
                                 "NUL",
                                 "con.txt",
                                 "COM1",
                                 "lpt9.txt"};
  for (const std::string &name : hostile) {
    SCOPED_TRACE(name);
    // One set for each kind of key, as the refusal reads differently: a table key gives the same
    // text as a missing table, a plain name key says that the name lies outside.
    RE_Parameters colour, text;
    const std::string colourFile = dir.write("re.par", "SkinColorFileName " + name).string();
    EXPECT_STREQ(colour.readParameterFile(colourFile.c_str(), root.c_str()), "Can't read SkinColor (-4)");
    const std::string textFile = dir.write("re.par", "TmpDirName " + name).string();
    EXPECT_STREQ(text.readParameterFile(textFile.c_str(), root.c_str()),
                 "Can't read TmpDirName parameter value, a name outside the parameter folder");
    EXPECT_EQ(text.TmpDirName, nullptr);
  }
  RE_Parameters inside;
  const std::string file = dir.write("re.par", "SkinColorFileName ./inside.txt TmpDirName debug/out").string();
  EXPECT_EQ(inside.readParameterFile(file.c_str(), root.c_str()), nullptr);
  // The leading ./ is accepted for the table, and forward slashes in a stored name come out as
  // backslashes.
  EXPECT_EQ(std::string(inside.TmpDirName), root + "\\debug\\out");
}

// With only a newline after the key there is no value. Cluster and table keys then give this text,
// with the key's full name, and not the numbered one of a file that can't be read.
TEST(RE_ParametersParseFile, EveryFileKeyAtTheEndGivesItsReadError) {
  const char *keys[] = {"TmpDirName",
                        "TemplateFileName",
                        "TemplateDir",
                        "FDTrainingDataDir",
                        "LVQDataFileName",
                        "FaceClustersFileName",
                        "DefectClusters1FileName",
                        "DefectClusters2FileName",
                        "PairClustersFileName",
                        "ResultsClustersFileName",
                        "NonFaceClustersFileName",
                        "NonDefectClusters1FileName",
                        "NonDefectClusters2FileName",
                        "NonPairClustersFileName",
                        "NonResultsClustersFileName",
                        "REColorFileName",
                        "SkinColorFileName"};
  korvel::testing::TempDir dir;
  for (const char *key : keys) {
    RE_Parameters p;
    const char *error = p.parse(dir.write("end.par", std::string("Boundary 1 ") + key + "\n").string().c_str());
    EXPECT_STREQ(error, (std::string("Can't read ") + key + " parameter value").c_str());
  }
}

TEST(RE_ParametersParseFile, MissingDataFilesGiveTheirKeysTexts) {
  // The numbers are not unique: -9 to -12 each serve a cluster model and its Non counterpart. Only
  // the whole text tells which file failed, so the whole text is compared.
  const std::pair<const char *, const char *> cases[] = {
      {"FaceClustersFileName", "Can't read FaceClusters (-7)"},
      {"DefectClusters1FileName", "Can't read DefectClusters1 (-9)"},
      {"DefectClusters2FileName", "Can't read DefectClusters2 (-10)"},
      {"PairClustersFileName", "Can't read PairClusters (-11)"},
      {"ResultsClustersFileName", "Can't read ResultsClusters (-12)"},
      {"NonFaceClustersFileName", "Can't read NonFaceClusters (-13)"},
      {"NonDefectClusters1FileName", "Can't read NonDefectClusters1 (-9)"},
      {"NonDefectClusters2FileName", "Can't read NonDefectClusters2 (-10)"},
      {"NonPairClustersFileName", "Can't read NonPairClusters (-11)"},
      {"NonResultsClustersFileName", "Can't read NonResultsClusters (-12)"},
      {"REColorFileName", "Can't read REColor (-3)"},
      {"SkinColorFileName", "Can't read SkinColor (-4)"}};
  korvel::testing::TempDir dir;
  for (const auto &[key, text] : cases) {
    RE_Parameters p;
    EXPECT_STREQ(p.parse(dir.write("missing.par", std::string(key) + " nothing.txt").string().c_str()), text);
  }
}

// The first text must outlive a failure in another set and a later successful parse by its own
// set. A buffer shared between sets would now hold the Boundary text, and one cleared on each
// parse would be empty. The pointer is good only while p lives.
TEST(RE_ParametersParseFile, ErrorTextStaysValidAfterLaterCalls) {
  korvel::testing::TempDir dir;
  auto p = std::make_unique<RE_Parameters>();
  const char *first = p->parse(dir.write("a.par", "MaxValue x").string().c_str());
  RE_Parameters other;
  EXPECT_STREQ(other.parse(dir.write("b.par", "Boundary y").string().c_str()), "Can't read Boundary parameter value");
  EXPECT_EQ(p->parse(dir.write("c.par", "Boundary 4").string().c_str()), nullptr);
  // Held by the set, not by a local of the reader that returned it.
  EXPECT_STREQ(first, "Can't read MaxValue parameter value");
}

}  // namespace
