// The Nra capability: its parameter file and byte image, the file names it
// looks up per scene with their fallbacks, the table it filters by (with
// the dark-end fall-off on a copy), the exposure triage, the "nra" pack,
// and the facade with its prefix scan.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvNraCapability.h"
#include "OrvNraCapabilityImpl.h"
#include "OrvNraDPI.h"
#include "OrvNraOperand.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_nra_test {

// Gives the capability tests short ways to look in the cache, store scene values and make noise
// tables. The scene context belongs to the frame, so values put in one step stay there for the
// later steps of the same test.
class OrvNraCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvNraCapabilityTest() : OrvSceneOfOrderFixture("nra") {}
  // Checks the token as well as the error, so a lookup that reports no error but leaves the token
  // invalid still counts as absent.
  bool cached(const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    return cache->lookup(token, key) == orvNoError && token != OrvInvalidToken;
  }
  // Stores sizeof value bytes, so the type of the argument sets the stored length; callers
  // therefore spell out std::int32_t{1}. Storing under a name again replaces what later readers
  // see, as the film speed does when it goes from 200 to 400 below.
  template <class T>
  void put(const std::string &name, T value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert(name, sizeof value, &value, true);
  }
  OrvSceneContextPtr context() {
    OrvSceneContextPtr found;
    frame->getSceneContext(found);
    return found;
  }
  // One sigma passed with a count of 1 fills all three bands, so each entry of the table has the
  // same value until a fall-off is applied.
  static OrvNoiseTablePtr table(std::int32_t codes, float sigma) {
    OrvNoiseTablePtr made(new OrvNoiseTable(codes, 3));
    const float sigmas[] = {sigma};
    made->setFlat(1, sigmas);
    return made;
  }
};

}  // namespace orv_nra_test

using namespace orv_nra_test;

TEST(OrvNraDPI, ReadsItsNamesAndRefusesWhatItDoesNotKnow) {
  korvel::testing::TempDir dir;
  // Some names differ from the fields they set: noisescale goes to scaleFactor and useNoiseFalloff
  // to bUseFalloff. The noisetable line is accepted although the parameter set has no field for
  // it.
  OrvNraDPI dpi(dir.write("nra-a.dpi", "KEY = nra-a\nversion = 3\nmaxhighstopexposure = 2\nminhighstopexposure = -2\n"
                                       "minlowstopexposure = 9\nmaxlowstopexposure = 5\nwindowSize = 7\n"
                                       "noisescale = 1.5\nuseNoiseFalloff = FALSE\ndefaultsigma = 10, 20\n"
                                       "defaultsigma=1,2,3\nnoisetable = x\n")
                    .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  const OrvNraParams &p = dpi.params;
  EXPECT_EQ(p.key, "nra-a");
  EXPECT_EQ(p.version, "3");
  EXPECT_EQ(p.maxHighStopExposure, 2.0f);
  EXPECT_EQ(p.minHighStopExposure, -2.0f);
  EXPECT_EQ(p.minLowStopExposure, 9.0f);
  EXPECT_EQ(p.maxLowStopExposure, 5.0f);
  EXPECT_EQ(p.windowSize, 7);
  EXPECT_EQ(p.scaleFactor, 1.5f);
  EXPECT_FALSE(p.bUseFalloff);
  // Two values of three: the third keeps 55; the line glued to "=" is
  // passed over.
  EXPECT_EQ(std::vector<float>(p.aDefaultSigma, p.aDefaultSigma + 3), (std::vector<float>{10, 20, 55}));

  struct Switch {
    const char *value;
    bool on;
  };
  // The flag is true by default, so the false rows show that the line was read: "yes" is neither a
  // number nor "true" and turns the flag off. A number counts as on when it is not zero, as 2 is.
  for (const Switch s : {Switch{"true", true}, Switch{"True", true}, Switch{"2", true}, Switch{"0", false},
                         Switch{"yes", false}}) {
    OrvNraDPI read(dir.write("s.dpi", std::string("bUseFalloff = ") + s.value + "\n").string());
    EXPECT_EQ(read.params.bUseFalloff, s.on) << s.value;
  }

  struct Bad {
    const char *what;
    std::string text;
    int line;
  };
  // Lines count from 1. In the second row the band count of 0 passes by itself; the sigma line
  // after it is refused, so the order of the lines in a file matters. The overlong row fails on
  // its first line, before the valid key line is reached.
  for (const Bad &c : std::vector<Bad>{{"unknown name", "key = a\nradius = 4\n", 2},
                                       {"sigmas without bands", "nsigmabands = 0\ndefaultsigma = 1\n", 2},
                                       {"window that is no number", "windowsize = wide\n", 1},
                                       {"overlong line", std::string(300, '*') + "\nkey = a\n", 1}}) {
    const std::string path = dir.write("bad.dpi", c.text).string();
    EXPECT_EQ(orvInnermostMessage(OrvNraDPI(path).getError()),
              "Error on line " + std::to_string(c.line) + " in '" + path + "'.")
        << c.what;
  }
}

TEST(OrvNraDPI, ByteImageRoundTrip) {
  OrvNraDPI dpi;
  // The values set here differ from the defaults, so a field that the reader left out would show
  // up as a difference in the printed texts.
  dpi.params.key = "nra-x";
  dpi.params.version = "1";
  dpi.params.windowSize = 5;
  dpi.params.scaleFactor = 2.5f;
  dpi.params.bUseFalloff = false;
  dpi.params.nSigmaBands = 1;
  dpi.params.aDefaultSigma[0] = 12.0f;
  dpi.params.minLowStopExposure = 3.0f;
  // The 39 bytes are one extra byte for each of the two texts and 37 bytes of numbers: four
  // exposures (16), window (2), scale (4), flag (1), band count (2) and three sigmas (12).
  ASSERT_EQ(dpi.byteSize(), 5u + 1u + 39u);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  // The texts take 6 + 2 = 8 bytes here, and the exposures, window and scale before the flag take
  // 16 + 2 + 4 = 22, so the flag is byte 30. A change of field order or size moves it.
  EXPECT_EQ(bytes[8 + 22], 0);  // the fall-off flag, one byte
  OrvNraDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  std::ostringstream a, b;
  a << dpi.params;
  b << back.params;
  EXPECT_EQ(b.str(), a.str());
  EXPECT_EQ(orvInnermostMessage(back.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
}

TEST_F(OrvNraCapabilityTest, FileNamesFollowTheScene) {
  struct Case {
    std::int32_t sourceType;
    std::int32_t filmIso;      // 0: none stored
    float compression;         // 0: none stored
    std::int32_t resolution;   // 0: none stored
    const char *primary;
    const char *fallback;
  };
  // Several rows sit on the edges of the ranges: compression 3.0 is still "low" and 3.0001 is
  // "medlow"; 999 pixels a line is "lt1mp" and 1000 is "1mp"; 2500 is "3mp" and 2501 is "gt3mp".
  // Film speeds are padded to four digits, so 400 becomes 0400. Types 9 and 11 have no first name
  // and rely on the fallback alone.
  const Case cases[] = {
      {1, 400, 0, 0, "nra-srcType-speed-negative35-0400.dpi", "nra-srcType-speed-negative35-default.dpi"},
      {1, 0, 0, 0, "nra-srcType-speed-negative35-default.dpi", "nra-srcType-speed-negative35-default.dpi"},
      {2, 1600, 0, 0, "nra-srcType-speed-negativeAPS-1600.dpi", "nra-srcType-speed-negativeAPS-default.dpi"},
      {5, 0, 4.0f, 1700, "nra-srcType-comp-res-dc-medlow-3mp.dpi", "nra-srcType-speed-default-default.dpi"},
      {5, 0, 0, 0, "nra-srcType-comp-res-dc-default-default.dpi", "nra-srcType-speed-default-default.dpi"},
      {5, 0, 3.0f, 2500, "nra-srcType-comp-res-dc-low-3mp.dpi", "nra-srcType-speed-default-default.dpi"},
      {5, 0, 3.0001f, 2501, "nra-srcType-comp-res-dc-medlow-gt3mp.dpi", "nra-srcType-speed-default-default.dpi"},
      {5, 0, 12.5f, 999, "nra-srcType-comp-res-dc-high-lt1mp.dpi", "nra-srcType-speed-default-default.dpi"},
      {5, 0, 6.0f, 1000, "nra-srcType-comp-res-dc-medhigh-1mp.dpi", "nra-srcType-speed-default-default.dpi"},
      {7, 0, 0, 0, "nra-srcType-speed-archive-default.dpi", "nra-srcType-speed-archive-default.dpi"},
      {9, 0, 0, 0, "", "nra-srcType-speed-negative120-default.dpi"},
      {11, 0, 0, 0, "", "nra-srcType-speed-negative110-default.dpi"},
      {3, 0, 0, 0, "nra-srcType-speed-default-default.dpi", "nra-srcType-speed-default-default.dpi"},
  };
  for (const Case &c : cases) {
    // A new context for each row keeps a value stored for one case from reaching the next.
    OrvSceneContextPtr scene(new OrvSceneContext());
    // A zero is left out rather than stored, because the "default" parts of the names are expected
    // when the value is absent.
    if (c.filmIso != 0) scene->insert("filmIso", 4, &c.filmIso, true);
    if (c.compression != 0) scene->insert("nraCompressionRatio", 4, &c.compression, true);
    if (c.resolution != 0) scene->insert("nraResolutionPixPerLine", 4, &c.resolution, true);
    std::string primary, fallback;
    OrvNraCapabilityImpl::keysFor(scene, c.sourceType, primary, fallback);
    EXPECT_EQ(primary, c.primary) << c.sourceType << " " << c.primary;
    EXPECT_EQ(fallback, c.fallback) << c.sourceType << " " << c.primary;
  }
}

TEST_F(OrvNraCapabilityTest, InstallsByPrefixFallsBackAndTriages) {
  // The four files cover the ways an install can go: two good ones, one with an unknown name
  // inside and one without the prefix. The broken file is left out of the cache, yet initialize
  // still reports no error.
  install("nra-srcType-speed-negative35-default.dpi", "key = neg35\nwindowsize = 9\n");
  install("nra-srcType-speed-negative35-0400.dpi", "key = neg35-400\nwindowsize = 13\nbusefalloff = 0\n");
  install("nra-broken.dpi", "radius = 1\n");
  install("xnra.dpi", "key = skipped\n");
  ASSERT_TRUE(OrvNraCapability::initialize() == orvNoError);
  EXPECT_TRUE(cached("nra-srcType-speed-negative35-default.dpi"));
  EXPECT_FALSE(cached("nra-broken.dpi"));
  EXPECT_FALSE(cached("xnra.dpi"));

  put("sourceType", std::int32_t{1});
  put("filmIso", std::int32_t{200});
  // No file exists for speed 200, so the negative35 default is taken, and its window of 9 rather
  // than the built-in 11 proves that the file's settings arrived.
  OrvNraCapabilityImpl fallback(frame, nullptr);
  ASSERT_TRUE(fallback.getError() == orvNoError);
  EXPECT_EQ(fallback.dpiKey, "nra-srcType-speed-negative35-default.dpi");
  EXPECT_EQ(fallback.params.windowSize, 9);
  put("filmIso", std::int32_t{400});
  OrvNraCapabilityImpl primary(frame, nullptr);
  EXPECT_EQ(primary.dpiKey, "nra-srcType-speed-negative35-0400.dpi");
  put("sourceType", std::int32_t{9});
  // Type 9 asks for the negative120 default, which is not installed here. The files of another
  // source type are not used in its place, and dpiKey stays empty.
  OrvNraCapabilityImpl none(frame, nullptr);
  EXPECT_EQ(none.getError()->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(none.getError()), "NraDPI not found.");
  EXPECT_EQ(none.dpiKey, "");

  struct Case {
    const char *what;
    std::int32_t sourceType;
    float exposure;
    bool force;
    bool aid;
    bool expected;
  };
  // The default windows reach from -999 to 999, so an exposure of 0 is inside and 1500 is outside.
  // The forced and aid rows keep 1500, so the exposure cannot be what lets them pass. The last row
  // has every reason to run, yet source type 5 rules it out.
  const Case cases[] = {
      {"inside the windows", 1, 0.0f, false, false, true},
      {"outside", 1, 1500.0f, false, false, false},
      {"forced", 1, 1500.0f, true, false, true},
      {"aid record", 1, 1500.0f, false, true, true},
      {"digital camera never", 5, 0.0f, true, true, false},
  };
  for (const Case &c : cases) {
    put("sourceType", c.sourceType);
    std::vector<unsigned char> record(1100, 0);
    // Only this byte of the record differs between the rows, so it alone makes the aid row pass.
    record[268] = c.aid ? 3 : 0;
    context()->insert("aid", 1100, record.data(), true);
    OrvNraParams params;
    // Parameters given by the caller stand in for a cached file, so the type 5 row needs none
    // installed.
    OrvNraCapabilityImpl impl(frame, &params);
    // A scene that is not to be reduced is still a successful analysis; the decision is in
    // performNra, not in the returned error.
    ASSERT_TRUE(impl.analyze(frame, table(4096, 4.0f), c.exposure, c.force) == orvNoError) << c.what;
    EXPECT_EQ(impl.results.performNra, c.expected) << c.what;
  }
}

TEST_F(OrvNraCapabilityTest, TableChoiceAndExport) {
  put("sourceType", std::int32_t{1});
  OrvNraParams params;
  params.nSigmaBands = 1;
  OrvNraCapabilityImpl flat(frame, &params);
  // Without a table the sigmas of the parameters fill a flat one with nSigmaBands bands. The
  // fall-off flag is on by default, yet code 100 keeps the full 33, so the ramp is not applied to
  // a flat table.
  ASSERT_TRUE(flat.analyze(frame, OrvNoiseTablePtr(), 0.0f, false) == orvNoError);
  ASSERT_EQ(flat.results.noiseTable->getBands(), 1);
  EXPECT_EQ(flat.results.noiseTable->getValues()[100], 33.0f);
  // Bands past the three sigmas take the third; nothing past them is read.
  params.nSigmaBands = 5;
  OrvNraCapabilityImpl wide(frame, &params);
  ASSERT_TRUE(wide.analyze(frame, OrvNoiseTablePtr(), 0.0f, false) == orvNoError);
  ASSERT_EQ(wide.results.noiseTable->getBands(), 5);
  // Values lie band after band, so 4 * 4096 + 9 is code 9 of the fifth band.
  EXPECT_EQ(wide.results.noiseTable->getValues()[4 * 4096 + 9], 55.0f);
  EXPECT_EQ(wide.results.noiseTable->getValues()[1 * 4096 + 9], 44.12f);

  // With the fall-off the given table is copied, and only the copy ramps.
  const OrvNoiseTablePtr given = table(4096, 20.0f);
  // The parameters still ask for five bands, but a given table keeps its own three, as the
  // exported operand shows further down.
  OrvNraCapabilityImpl falloff(frame, &params);
  falloff.params.bUseFalloff = true;
  ASSERT_TRUE(falloff.analyze(frame, given, 0.0f, false) == orvNoError);
  const OrvNoiseTablePtr used = falloff.results.noiseTable;
  ASSERT_NE(used.get(), given.get());
  EXPECT_EQ(given->getValues()[700], 20.0f);
  // The ramp takes a little off at code 700 and brings code 0 down to nothing, while code 1001 of
  // the second band already has its full 20.
  EXPECT_FLOAT_EQ(used->getValues()[700], 20.0f - 0.038655199f);
  EXPECT_EQ(used->getValues()[0], 0.0f);
  EXPECT_EQ(used->getValues()[4096 + 1001], 20.0f);
  falloff.params.bUseFalloff = false;
  ASSERT_TRUE(falloff.analyze(frame, given, 0.0f, false) == orvNoError);
  // With nothing to change, the caller's table itself is shared instead of copied, so the two
  // pointers are equal.
  EXPECT_EQ(falloff.results.noiseTable.get(), given.get());
  // A table of 4000 codes is refused with 105; the tables accepted in this test have 4096.
  EXPECT_EQ(falloff.analyze(frame, table(4000, 1.0f), 0.0f, false)->getCode(), 105u);

  falloff.params.windowSize = 7;
  falloff.params.scaleFactor = 1.5f;
  // Analysing again after the refused table gives the export a known result to work from. Exposure
  // 0 is inside the windows, so the pack gets its one operand.
  ASSERT_TRUE(falloff.analyze(frame, given, 0.0f, false) == orvNoError);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(falloff.exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "nra");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  const auto *nra = dynamic_cast<OrvNraOperand *>(operand.get());
  ASSERT_NE(nra, nullptr);
  // Rows count the code values and columns count the bands, so the last sigma is at 3 * 4096 - 1.
  EXPECT_EQ(nra->noiseRows, 4096);
  EXPECT_EQ(nra->noiseCols, 3);
  EXPECT_EQ(nra->windowSize, 7);
  EXPECT_EQ(nra->scaleFactor, 1.5f);
  EXPECT_EQ(nra->noiseData[3 * 4096 - 1], 20.0f);

  // After a reset an export still succeeds, but the same pack variable then holds no operand.
  ASSERT_TRUE(falloff.reset() == orvNoError);
  ASSERT_TRUE(falloff.exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getNumberOfOperands(), 0);
  // Setting the flag by hand after the reset makes a decision without a table, a state that export
  // has to refuse rather than pass on.
  falloff.results.performNra = true;
  EXPECT_EQ(orvInnermostMessage(falloff.exportPack(pack)),
            "No noise table. Perhaps NRA has been reset since Analysis. ");
}

TEST_F(OrvNraCapabilityTest, FacadeForwardsGuardsAndPrints) {
  OrvNraCapabilityPtr refused;
  // The scene has no source type yet, so acquire fails and leaves the caller's pointer empty.
  EXPECT_EQ(orvInnermostMessage(OrvNraCapability::acquire(frame, "nra", refused)),
            "Can't find 'sourceType' in scene context.");
  EXPECT_FALSE(refused);
  // Building the facade directly, unlike acquire, leaves an object that carries the error, which
  // lets its dump be checked.
  const OrvNraCapabilityPtr failed(new OrvNraCapability(frame, "nra"));
  std::ostringstream failedText;
  failed->print(failedText);
  // rfind with position 0 can match only at the start, so this tests the prefix. The text between
  // prefix and ending comes from the error and is not compared.
  EXPECT_EQ(failedText.str().rfind("#Begin OrvNraCapability Version = 03.61\nError in Nra Capability: '", 0), 0u);
  const std::string end = "'\n#End OrvNraCapability\n";
  EXPECT_EQ(failedText.str().substr(failedText.str().size() - end.size()), end);

  put("sourceType", std::int32_t{3});
  OrvNraParams params;
  params.key = "given";
  const OrvNraCapabilityPtr capability(new OrvNraCapability(frame, "nra", &params));
  ASSERT_TRUE(capability->getError() == orvNoError);
  OrvNraReductionState state;
  // Asking for the state before an analysis is no error; the table is just empty.
  ASSERT_TRUE(capability->getReductionState(state) == orvNoError);
  EXPECT_FALSE(state.noiseTable);
  ASSERT_TRUE(capability->analyze(frame, OrvNoiseTablePtr(), 0.0f, false) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->getReductionState(state) == orvNoError);
  EXPECT_TRUE(state.noiseTable);
  EXPECT_TRUE(state.reductionUsed);
  float used = 0;
  capability->getReductionUsed(used);
  EXPECT_EQ(used, 1.0f);
  std::ostringstream text;
  capability->print(text);
  EXPECT_EQ(text.str().rfind("#Begin OrvNraCapability Version = 03.61\nOrvNraParams:\n  key = given\n", 0), 0u);
  EXPECT_NE(text.str().find("OrvNraResults:\n  userOverride = 0\n  performNra = 1\nOrvNoiseTable:\n"),
            std::string::npos);

  // The state variable still holds the table and the set flag from the analysis, so the empty
  // values below show that getReductionState overwrites them.
  ASSERT_TRUE(capability->invalidateAnalysis() == orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->getReductionState(state) == orvNoError);
  EXPECT_FALSE(state.noiseTable);
  EXPECT_FALSE(state.firstFlag);
  EXPECT_FALSE(state.reductionUsed);
}

TEST_F(OrvNraCapabilityTest, TheShippedFolderHasEveryFallback) {
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "nra";
  // Copying without options throws when a target file already exists, so the fixture's folder has
  // to go first.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KORVEL_SHIPPED_NRA_FOLDER, folder);
  ASSERT_TRUE(OrvNraCapability::initialize() == orvNoError);
  // Each source type from 1 to 12 must find a file in the shipped folder, either by its first name
  // or by its fallback.
  for (std::int32_t sourceType : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    put("sourceType", sourceType);
    OrvNraCapabilityImpl impl(frame, nullptr);
    ASSERT_TRUE(impl.getError() == orvNoError) << sourceType;
    std::string primary, fallback;
    OrvNraCapabilityImpl::keysFor(context(), sourceType, primary, fallback);
    // Without a film speed every first name that exists is a shipped file.
    EXPECT_EQ(impl.dpiKey, primary.empty() ? fallback : primary) << sourceType;
    std::ostringstream shipped, defaults;
    shipped << impl.params;
    // The shipped settings must print the same as the built-in defaults, apart from the key and
    // with version 01.00. Changing a default in OrvNraParams without the shipped files, or the
    // other way round, fails here.
    OrvNraParams expected;
    expected.key = impl.params.key;
    expected.version = "01.00";
    defaults << expected;
    EXPECT_EQ(shipped.str(), defaults.str()) << sourceType;
  }
}
