// The scanner table capability: which options file a frame gets, the build
// through SbaBuildSCPLuts, the switches of its analysis, its getters, dump
// and installation.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "OrvFrameTableFixture.h"
#include "OrvSCPLutCapability.h"
#include "SbaEntries.h"

namespace orv_scp_lut_capability_test {

using orv_frame_table_fixture::Frame;
using orv_frame_table_fixture::messageOf;

// Takes all three parts as text, so that "default" can stand in any of them.
std::string fileName(const std::string &scanner, const std::string &product, const std::string &generation) {
  return "SCPLut-scanner-prod-gen-" + scanner + "-" + product + "-" + generation + ".dpi";
}

// Puts a set of options files into the install folder and loads them into the cache before each
// test. The scanner name then selects the behaviour: "S" for the fallback chain, "OFF", "ON" and
// "NONE" for the ways a build can go.
class OrvSCPLutCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  // The base SetUp comes first because it makes the folder and the cache; initialize comes last
  // because it installs the files present at that moment.
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    // Each file of the fallback chain is told apart by its threshold.
    options(fileName("S", "5", "2"), "usescplut = true\nslopedeltathreshold = 0.1\n");
    options(fileName("S", "5", "default"), "usescplut = true\nslopedeltathreshold = 0.2\n");
    options(fileName("S", "default", "default"), "usescplut = true\nslopedeltathreshold = 0.3\n");
    options(fileName("default", "default", "default"), "usescplut = true\nslopedeltathreshold = 0.4\n");
    // FALSE in capitals also exercises the reading of words. The limit of 2 matters although the
    // build is off, since the builder still runs on zeros and needs a usable limit.
    options(fileName("OFF", "default", "default"), "usescplut = FALSE\nslopedeltathreshold = 2\n");
    // BuildsTheTablesOfTheBuilder repeats these options by hand in its SbaSCPSettings, so the two
    // must change together.
    options(fileName("ON", "default", "default"),
            "usescplut = true\noffsetoption = orv_scplut_zero_pivot\nproportionalcorrection = 1\n"
            "slopedeltathreshold = 2\nmodifydmin = true\n");
    // The limit of 0 is what makes the builder fail in the failed build test.
    options(fileName("NONE", "default", "default"), "usescplut = true\nslopedeltathreshold = 0\n");
    // Installation has to pass over a file that is not named like an options file;
    // InstallationFailures checks that it does not reach the cache.
    write("SCPLut", "readme.txt", "not options\n");
    const OrvErrorPtr error = OrvSCPLutCapability::initialize();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  void options(const std::string &name, const std::string &text) { write("SCPLut", name, text); }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers
  // therefore check the pointer themselves before using it.
  DroskSmartPtr<OrvSCPLutCapability> acquired(const OrvScenePtr &frame) {
    DroskSmartPtr<OrvSCPLutCapability> capability;
    const OrvErrorPtr error = OrvSCPLutCapability::acquire(frame, "scpLut", capability);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }
};

// The generation is given up first, then the product, then the scanner. Scanner S, product 5 and
// generation 3 have no file of their own, so the frame gets S-5-default and 0.2; product 6 has
// none either and falls to S-default-default and 0.3.
TEST_F(OrvSCPLutCapabilityTest, OptionsFallBackToDefaultWords) {
  struct Case {
    const char *what;
    Frame frame;
    double threshold;
  };
  const Case cases[] = {
      {"scanner, product and generation", {"S", 5, 2}, 0.1},
      {"another generation", {"S", 5, 3}, 0.2},
      {"no generation", {"S", 5, -1}, 0.2},
      {"no generation stored", {"S", 5, std::nullopt}, 0.2},
      {"another product", {"S", 6, 2}, 0.3},
      {"no product: the generation is not used", {"S", std::nullopt, 2}, 0.3},
      {"a negative product", {"S", -1, 2}, 0.3},
      {"another scanner", {"T", 5, 2}, 0.4},
      {"nothing stored", {}, 0.4},
  };
  // The constructor alone does the lookup, so no analysis is needed to see which file was chosen.
  for (const Case &c : cases) {
    OrvSCPLutCapabilityImpl impl(frameOf(c.frame));
    EXPECT_TRUE(impl.getError() == orvNoError) << c.what;
    // Exact comparison works because the file's text and the literal in the table convert to the
    // same double.
    EXPECT_EQ(impl.m_dpi.m_slopeDeltaThreshold, c.threshold) << c.what;
  }
}

TEST_F(OrvSCPLutCapabilityTest, WithoutAnyOptionsFileTheRecordIsEmpty) {
  std::filesystem::create_directory(dir / "empty");
  OrvCache empty(1 << 20, (dir / "empty").string());
  // The lookup goes through the global cache pointer, so it is swapped just for the construction
  // and put back before the local cache goes out of scope.
  orvEngineCache = &empty;
  OrvSCPLutCapabilityImpl impl(frameOf({"S", 5, 2}));
  orvEngineCache = cache;
  EXPECT_TRUE(impl.getError() == orvNoError);
  // Comparing the printed text covers all nine fields at once.
  OrvSCPLutDPI blank;
  std::ostringstream got, expected;
  impl.m_dpi.print(got);
  blank.print(expected);
  EXPECT_EQ(got.str(), expected.str());

  // Unlike a frame without a matching file, a scene without a context is an error, and the
  // constructor reports it as its status.
  OrvScenePtr bare(new OrvScene(99, OrvImageData(), OrvSceneContextPtr()));
  ASSERT_TRUE(bare->setSceneContext(OrvSceneContextPtr()) == orvNoError);
  OrvSCPLutCapabilityImpl contextless(bare);
  ASSERT_FALSE(contextless.getError() == orvNoError);
  EXPECT_EQ(messageOf(contextless.getError()),
            "Function: OrvSCPLutCapabilityImpl::OrvSCPLutCapabilityImpl: Can't get scene context.");
}

// A switched-off build still counts as a complete analysis; only the export flag tells it from a
// real one.
TEST_F(OrvSCPLutCapabilityTest, SwitchedOffTheTablesStayAndTheExportIsOff) {
  const auto capability = acquired(frameOf({"OFF", 5, 2}));
  ASSERT_TRUE(capability);
  // The values are passed as valid, so the options alone cause them to be ignored.
  ASSERT_TRUE(capability->analyze(OrvScenePtr(), 1200, 30, -800, 20, 100, 200, 300, true) == orvNoError);
  EXPECT_FALSE(capability->isExportEnabled);
  EXPECT_TRUE(capability->isAnalysisComplete);
  std::int32_t count = 0, bands = 0;
  const std::int16_t *table = nullptr;
  ASSERT_TRUE(capability->getLuts(count, bands, table) == orvNoError);
  ASSERT_EQ(count, 4096);
  ASSERT_EQ(bands, 3);
  // The planes lie one after another and each is its own identity: entry 4095 holds 4095 and entry
  // 4096 starts again at 0.
  for (int i = 0; i < 3 * 4096; ++i) ASSERT_EQ(table[i], i % 4096) << i;
  // Starting at -1 shows that the getter really wrote the 0.
  float work = -1.0f;
  ASSERT_TRUE(capability->getScpLutWork(work) == orvNoError);
  EXPECT_EQ(work, 0.0f);
}

// The expected tables come from calling the builder directly with the same input, so this checks
// how options, values and planes are passed on, not the builder's arithmetic.
TEST_F(OrvSCPLutCapabilityTest, BuildsTheTablesOfTheBuilder) {
  const OrvScenePtr frame = frameOf({"ON", 5, 2});
  const auto capability = acquired(frame);
  ASSERT_TRUE(capability);
  // A second acquire on the same frame must find the registered capability instead of making
  // another.
  EXPECT_EQ(acquired(frame).get(), capability.get());
  float work = -1.0f;
  ASSERT_TRUE(capability->getScpLutWork(work) == orvNoError);
  EXPECT_EQ(work, 0.0f);

  ASSERT_TRUE(capability->analyze(frame, 1200, 30, -800, 20, 100, 200, 300, true) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  EXPECT_TRUE(capability->isExportEnabled);

  // The "ON" file in the builder's terms: zero pivot is 2, visual weighting is off, the correction
  // is 1 and the limit 2.
  const SbaSCPSettings settings{2, 0, 0, 1.0, 2.0};
  double expected[9] = {};
  std::vector<std::int16_t> tables(3 * 4096);
  ASSERT_EQ(SbaBuildSCPLuts(4096, 1200, 30, -800, 20, 100, 200, 300, &settings, expected, tables.data(),
                            tables.data() + 4096, tables.data() + 8192),
            0);
  std::int32_t count = 0, bands = 0;
  const std::int16_t *table = nullptr;
  ASSERT_TRUE(capability->getLuts(count, bands, table) == orvNoError);
  EXPECT_EQ(std::vector<std::int16_t>(table, table + 3 * 4096), tables);
  // Guards the comparison above: an identity table would hold 2048 here, so input that changes
  // nothing would be noticed.
  EXPECT_NE(tables[2048], 2048);

  // A reference into the implementation, so these checks have to come before the next analyze
  // changes the values.
  const OrvSCPLutResults &results = dynamic_cast<OrvSCPLutCapabilityImpl *>(capability->getImpl())->m_results;
  const double got[9] = {results.redSlope,   results.greenSlope, results.blueSlope,
                         results.redOffset,  results.greenOffset, results.blueOffset,
                         results.slopeDist,  results.slopeLimiter, results.visualGamma};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], expected[i]) << i;
  // Computed from the directly built slopes by the same function, which is why exact equality is
  // expected; the getter's value is compared after the same narrowing to float.
  const double spread = OrvSCPLutResults::spreadOf(expected[0], expected[1], expected[2]);
  EXPECT_GT(spread, 0.0);
  EXPECT_EQ(results.scpLutWork, spread);
  ASSERT_TRUE(capability->getScpLutWork(work) == orvNoError);
  EXPECT_EQ(work, static_cast<float>(spread));

  // Values that are not the order's build the identity.
  ASSERT_TRUE(capability->analyze(frame, 1200, 30, -800, 20, 100, 200, 300, false) == orvNoError);
  // The tables built above must be gone: analyze has to overwrite them when the values are not
  // valid, not merely skip the build.
  ASSERT_TRUE(capability->getLuts(count, bands, table) == orvNoError);
  for (int i = 0; i < 3 * 4096; ++i) ASSERT_EQ(table[i], i % 4096) << i;

  // Reading an absent file gives the record an error status on purpose, so the checks below show
  // that getParameters clears the status as well as filling in the fields.
  OrvSCPLutDPI parameters((dir / "absent.dpi").string());
  ASSERT_FALSE(parameters.getError() == orvNoError);
  ASSERT_TRUE(capability->getParameters(parameters) == orvNoError);
  EXPECT_TRUE(parameters.getError() == orvNoError);
  EXPECT_TRUE(parameters.m_modifyDmin);
  EXPECT_EQ(parameters.m_offsetOption, 2);
  EXPECT_EQ(parameters.m_slopeDeltaThreshold, 2.0);
}

TEST_F(OrvSCPLutCapabilityTest, AFailedBuildIsReportedAndLeavesTheAnalysisIncomplete) {
  // A neutral axis against a limit of 0 has no defined correction.
  const auto capability = acquired(frameOf({"NONE", 5, 2}));
  ASSERT_TRUE(capability);
  // Zeros marked as valid are a real request here, and it is the limit from the file that makes
  // them fail.
  const OrvErrorPtr error = capability->analyze(OrvScenePtr(), 0, 0, 0, 0, 0, 0, 0, true);
  ASSERT_FALSE(error == orvNoError);
  // Code 1 is the one analyze gives to any builder failure; the builder's own code, 6300, appears
  // only in the message.
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: OrvSCPLutCapabilityImpl::analyze: SbaBuildSCPLuts failed, return code 6300");
  EXPECT_FALSE(capability->isAnalysisComplete);
}

// The second and third cases are the same gains in another order and must agree; for 2, 0, 0 only
// r² remains, so the root of 4 gives 2.
TEST(OrvSCPLutResults, TheSpreadOfThreeGains) {
  struct Case {
    double r, g, b, spread;
  };
  const Case cases[] = {
      {1.0, 1.0, 1.0, 0.0},
      {1.2, 1.0, 0.8, std::sqrt(0.12)},
      {0.8, 1.2, 1.0, std::sqrt(0.12)},
      {2.0, 0.0, 0.0, 2.0},
  };
  for (const Case &c : cases) EXPECT_NEAR(OrvSCPLutResults::spreadOf(c.r, c.g, c.b), c.spread, 1e-12) << c.r;
  OrvSCPLutResults results;
  // The offsets and later values all differ, so a shifted assignment would show: the ninth value,
  // 6, has to arrive in visualGamma.
  results.setFromBuild({1.2, 1.0, 0.8, 1, 2, 3, 4, 5, 6});
  EXPECT_NEAR(results.scpLutWork, std::sqrt(0.12), 1e-12);
  EXPECT_EQ(results.visualGamma, 6.0);
}

// Nothing is analyzed first, so the dump shows the options from the file beside results that are
// still zero.
TEST_F(OrvSCPLutCapabilityTest, Dump) {
  const OrvScenePtr frame = frameOf({"ON", 5, 2});
  const auto capability = acquired(frame);
  ASSERT_TRUE(capability);
  std::ostringstream printed;
  capability->print(printed);
  const std::string text = printed.str();
  // A position of 0 means the dump begins with this text; the later searches only ask that their
  // text occurs somewhere.
  EXPECT_EQ(text.find("#Begin OrvSCPLutCapability Version = 04.00\nOrvSCPLutDPI:\n  m_useSCPLut = 1\n"
                      "  m_modifyDmin = 1\n  m_offsetOption = 2\n"),
            0u);
  EXPECT_NE(text.find("  m_ctdChoice = 0\n\nOrvSCPLutResults:\n  redSlope = 0\n"), std::string::npos);
  EXPECT_NE(text.find("  scpLutWork = 0\n\nOrv3BandLutParams:\n  LUT_NAME = Default_Lut\n"), std::string::npos);
  const std::string end = "\n\n#End OrvSCPLutCapability\n";
  // Compares the tail itself, so nothing may follow the closing line.
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST_F(OrvSCPLutCapabilityTest, AnotherClassUnderTheNameIsRefused) {
  const OrvScenePtr frame = frameOf({"ON", 5, 2});
  // The base class capability takes the key first. acquire must then refuse with code 102 and
  // leave the output pointer empty, not hand out an object of the wrong type.
  ASSERT_TRUE(frame->registerCapability("scpLut", OrvCapabilityPtr(new Orv3BandLutCapability())) == orvNoError);
  DroskSmartPtr<OrvSCPLutCapability> capability;
  const OrvErrorPtr error = OrvSCPLutCapability::acquire(frame, "scpLut", capability);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error), "Function: OrvSCPLutCapability::acquire: Key 'scpLut' is already registered for "
                              "capability that is not of type OrvSCPLutCapability");
  EXPECT_FALSE(capability);
}

TEST_F(OrvSCPLutCapabilityTest, InstallationFailures) {
  // Names are installed in byte order: the file before the broken one
  // stays in the cache.
  options("SCPLut-scanner-prod-gen-A-1-1.dpi", "usescplut = true\n");
  // "colour" is not a key readAscii knows, so this file stops the installation with code 301.
  options("SCPLut-scanner-prod-gen-B-1-1.dpi", "colour = red\n");
  options("SCPLut-scanner-prod-gen-C-1-1.dpi", "usescplut = true\n");
  std::filesystem::create_directory(dir / "fresh");
  OrvCache fresh(1 << 20, (dir / "fresh").string());
  // An unused cache shows what this one run installed, apart from what SetUp put into the other
  // cache.
  orvEngineCache = &fresh;
  const OrvErrorPtr broken = OrvSCPLutCapability::initialize();
  ASSERT_FALSE(broken == orvNoError);
  EXPECT_EQ(broken->getCode(), 301u);
  // The message goes on with the file's path, which depends on the temporary folder, so only the
  // fixed part is looked for.
  EXPECT_NE(messageOf(broken).find("Error during OrvSCPLutDPI::readAscii() for DPI "), std::string::npos);
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(fresh.lookup(token, "SCPLut-scanner-prod-gen-A-1-1.dpi") == orvNoError);
  EXPECT_NE(token, OrvInvalidToken);
  // lookup reports a missing name through the token, not as an error. The token still holds the
  // valid value found for A, so this also shows that a miss resets it.
  ASSERT_TRUE(fresh.lookup(token, "SCPLut-scanner-prod-gen-C-1-1.dpi") == orvNoError);
  EXPECT_EQ(token, OrvInvalidToken);
  ASSERT_TRUE(fresh.lookup(token, "readme.txt") == orvNoError);
  EXPECT_EQ(token, OrvInvalidToken);

  // A folder that cannot be listed gives the same code as a broken file, so the message is what
  // tells the two apart.
  std::filesystem::remove_all(dir / "install" / "dataPathItems" / "SCPLut");
  const OrvErrorPtr unlisted = OrvSCPLutCapability::initialize();
  ASSERT_FALSE(unlisted == orvNoError);
  EXPECT_EQ(unlisted->getCode(), 301u);
  EXPECT_EQ(messageOf(unlisted), "Function: OrvSCPLutCapabilityImpl::initialize(): Error opening the OrvSCPLut directory ");

  // The options folder is still missing at this point, so getting code 8 and not 301 shows that
  // the cache is checked before the folder.
  orvEngineCache = nullptr;
  const OrvErrorPtr uninitialized = OrvSCPLutCapability::initialize();
  // Restored before the assertions, so a failing one cannot leave the global pointer null for the
  // rest of the test.
  orvEngineCache = cache;
  ASSERT_FALSE(uninitialized == orvNoError);
  EXPECT_EQ(uninitialized->getCode(), 8u);
  EXPECT_EQ(messageOf(uninitialized), "Function: OrvSCPLutCapabilityImpl::initialize(): Orvane not initialized.");
}

}  // namespace orv_scp_lut_capability_test
