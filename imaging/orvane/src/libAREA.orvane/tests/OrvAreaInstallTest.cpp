// Reading AREA parameter files and installing the folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "DroskPlatform.h"
#include "OrvAreaFixture.h"
#include "OrvAreaParameters.h"
#include "OrvMappingDpi.h"
#include <functional>
#include "orvAreaInstalled.h"
#include "orvNoError.h"
#include "special_files.h"

namespace orv_area_install_test {

using orv_area_testing::OrvAreaFixture;

// Checks AREA parameter files at two levels. Some tests build an OrvAreaParameters straight from
// one file and look at its fields or its error text. The others fill the folder through the
// fixture's helpers, call OrvAreaCapabilityImpl::initialize and read the sets back from
// orvAreaInstalled(). Files must be in place before initialize runs, since it reads the folder as
// it stands.
class OrvAreaInstall : public OrvAreaFixture {
 public:
  // The failure cases write their folders through these.
  using OrvAreaFixture::areaFile;
  using OrvAreaFixture::install;
  using OrvAreaFixture::mapping;
  using OrvAreaFixture::redEye;
};

// One file covers several reading rules: the later KEY wins, a value ends at its first blank
// ("some file" gives "some"), 12.9 is cut to 12 for a whole-number field, and the unknown name
// OTHER is passed over without an error.
TEST_F(OrvAreaInstall, ReadsEveryKeyAndKeepsDefaultsOfTheRest) {
  const auto path = install("a.dpi",
                            "# comment\n\n  KEY = k1\nVERSION = 2\nAREA_PARAM_PATH = some file\nMAX_PROB_FLESH = 0.5\n"
                            "MAX_FLESH_ADJUST = 12.9\nOTHER = 1\nKEY =k2\n");
  OrvAreaParameters p(path.string());
  ASSERT_EQ(p.getError(), orvNoError) << messageOf(p.getError());
  EXPECT_EQ(p.key, "k2");
  EXPECT_EQ(p.version, "2");
  EXPECT_EQ(p.areaParamPath, "some");
  EXPECT_FLOAT_EQ(p.triageParameters.m_maxProbFlesh, 0.5f);
  EXPECT_EQ(p.triageParameters.m_maxFleshAdjust, 12);
  // Neither this field nor the next is named in the file, so both show their built-in defaults.
  EXPECT_FLOAT_EQ(p.triageParameters.m_minExposureLevel, -3.0f);
  EXPECT_EQ(p.triageParameters.m_greenEdgeFrequencyThreshold, 864);
}

TEST_F(OrvAreaInstall, BadLinesAreNamedByTheirNumber) {
  struct Case {
    const char *text;
    int line;
  } cases[] = {{"KEY=x\n", 1}, {"# c\n\nMAX_FLESH_ADJUST = many\n", 3}, {"MAX_PROB_FLESH = \n", 1}, {"KEY x\n", 1}};
  for (const Case &c : cases) {
    const auto path = install("bad.dpi", c.text);
    OrvAreaParameters p(path.string());
    EXPECT_EQ(messageOf(p.getError()), "Function: OrvAreaParameters::readAscii: Error in line " +
                                           std::to_string(c.line) + " of '" + path.string() +
                                           "' during OrvAreaParameters::readAscii")
        << c.text;
  }
  // A file that cannot be opened has no line to name, so it gets a different text.
  OrvAreaParameters missing((dir.path() / "none.dpi").string());
  EXPECT_NE(messageOf(missing.getError()).find("Can't open '"), std::string::npos);
}

// A parameter file that is not a regular file is refused at its open with
// the open's text, the last error telling what it is: a folder is not read
// as an empty file, and a FIFO that nobody writes does not hold the reader.
TEST_F(OrvAreaInstall, NamesThatAreNotFilesAreRefusedAtOnce) {
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  for (const auto &c : cases) {
    // Cleared for each case, so that a code left by the case before cannot pass for this one's.
    drosk_platform::setLastErrorCode(0);
    OrvAreaParameters p(c.path.string());
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
    // The text is the same for every kind of file; only the last error code tells a folder from a
    // FIFO, socket or device.
    EXPECT_EQ(messageOf(p.getError()), "Function: OrvAreaParameters::readAscii: Can't open '" + c.path.string() + "'.");
  }
  EXPECT_FALSE(special.released());
}

// Four files differ only in how their names are formed, and just "area-default.dpi" is taken: an
// upper-case ending, a leading dot and a further ending after .dpi each rule a file out.
TEST_F(OrvAreaInstall, OnlyLowerCaseDpiFilesAreLoadedAndRelativePathsJoined) {
  areaFile("area-default.dpi", "area-default");
  areaFile("upper.DPI", "upper");
  areaFile(".hidden.dpi", "hidden");
  areaFile("old.dpi.bak", "old");
  mapping();
  const OrvErrorPtr error = OrvAreaCapabilityImpl::initialize();
  ASSERT_EQ(error, orvNoError) << messageOf(error);
  const auto &dpis = orvAreaInstalled().dpis;
  ASSERT_EQ(dpis.size(), 1u);
  EXPECT_EQ(dpis.begin()->first, "area-default");
  // The file says only "re.txt"; the installed set holds it joined to the AREA folder with a
  // backslash.
  EXPECT_EQ(dpis.begin()->second->areaParamPath, areaFolder() + "\\re.txt");
}

// The first file names re.txt relative to the folder and the second by its full path. Both must
// come out as the same path, as the sharing of templates depends on the two being recognised as
// one red-eye file.
TEST_F(OrvAreaInstall, LaterFilesShareTheFirstFilesTemplates) {
  areaFile("a.dpi", "area-default");
  install("b.dpi", "KEY = second\nAREA_PARAM_PATH = " + areaFolder() + "\\re.txt\n");
  mapping("any area-default\n");
  ASSERT_EQ(OrvAreaCapabilityImpl::initialize(), orvNoError);
  const auto &dpis = orvAreaInstalled().dpis;
  ASSERT_EQ(dpis.size(), 2u);
  EXPECT_EQ(dpis.at("second")->areaParamPath, areaFolder() + "\\re.txt");
  EXPECT_EQ(dpis.at("second")->reParameters.eyeTemplateLuminance,
            dpis.at("area-default")->reParameters.eyeTemplateLuminance);
  // The set that borrows the templates is marked as not owning them, so that they have a single
  // owner.
  EXPECT_EQ(dpis.at("second")->reParameters.bOwnTemplateImages, 0);
}

TEST_F(OrvAreaInstall, FailuresStopWithTheirText) {
  struct Case {
    const char *name;
    // Takes the running test as its argument, because the folder can be filled only after the loop
    // below has rebuilt it.
    std::function<void(OrvAreaInstall &)> setUp;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"duplicate key",
       [](OrvAreaInstall &t) {
         t.areaFile("a.dpi", "area-default");
         // Both files are well formed; the message names b.dpi, the second one to bring the key.
         t.areaFile("b.dpi", "area-default");
         t.mapping();
       },
       "AREA DPI key 'area-default' found in file '" + areaFolder() + "\\b.dpi' is a duplicate."},
      {"mapped key missing",
       [](OrvAreaInstall &t) {
         t.areaFile("a.dpi", "area-default");
         // The "any" rule could serve every scene, yet initialize still fails: each key named in
         // the mapping must have been loaded, not only the fallback.
         t.mapping("3 missing\nany area-default\n");
       },
       "Can't find key missing in AREA parameter mapping file"},
      {"wrong mapping key",
       [](OrvAreaInstall &t) {
         t.areaFile("a.dpi", "area-default");
         // Only the key declared inside the file is wrong; its name and its rules are good.
         t.install("area.map", "key = other.map\nmapping\nproductCode i16\nany area-default\n");
       },
       "AREA's parameter mapping DPI has an incorrect key (it's not 'area.map')."},
      {"templates made",
       [](OrvAreaInstall &t) {
         // Overwrites the red-eye file from SetUp, which had -1 here.
         t.redEye("re.txt", "MakeTemplates 1");
         t.areaFile("a.dpi", "area-default");
         t.mapping();
       },
       "MakeTemplates parameter MUST be -1, meaning don't use template images"},
      {"no files", [](OrvAreaInstall &t) { t.mapping(); }, "No AREA DPI files were found and successfully loaded."},
  };
  for (const Case &c : cases) {
    // Each case on a fresh engine; the last one is torn down by the test.
    TearDown();
    // Without this, files of one case would reach the next: "no files" would find the a.dpi
    // written by the case before it.
    std::filesystem::remove_all(dir.path() / "install" / "dataPathItems" / "area");
    SetUp();
    c.setUp(*this);
    EXPECT_EQ(messageOf(OrvAreaCapabilityImpl::initialize()),
              "Function: OrvAreaCapabiltyImpl::initialize: " + c.message)
        << c.name;
    // "bins" is the TemplateDir of the red-eye file. A refused installation must not have created
    // it, even in the case that asks for templates to be made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "install" / "dataPathItems" / "area" / "bins")) << c.name;
  }
}

// Reads the shipped files directly, without initialize, so the red-eye path is still relative,
// just as the file has it. The mapping must declare "area.map", the key that initialize insists
// on.
TEST_F(OrvAreaInstall, ShippedFolderReadsItsDefaults) {
  OrvAreaParameters p(std::string(KORVEL_SHIPPED_AREA_FOLDER) + "/area-default.dpi");
  ASSERT_EQ(p.getError(), orvNoError) << messageOf(p.getError());
  EXPECT_EQ(p.key, "area-default");
  EXPECT_EQ(p.areaParamPath, "redeye\\redeyeParameters.txt");
  OrvMappingDpi map(std::string(KORVEL_SHIPPED_AREA_FOLDER) + "/area.map");
  EXPECT_EQ(map.declaredKey(), "area.map");
}

}  // namespace orv_area_install_test
