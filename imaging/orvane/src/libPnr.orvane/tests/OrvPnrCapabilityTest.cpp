// The Pnr capability of a scene: its parameter set chosen by "pnr.map"
// (with the mode added for modes 1 and 2), the two triages, the noise
// table it takes or makes, the "pnr" pack, and the facade around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvPnrCapability.h"
#include "OrvPnrCapabilityImpl.h"
#include "OrvPnrOperand.h"
#include "OrvCache.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvEngineState.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"

namespace orv_pnr_capability_test {

// Gives each test a frame in an order, three parameter files and a map that tells them apart. Mode
// 1 leads to pnr-lcc, source type 4 without that mode to pnr-narrow, and the other combinations
// used here to pnr-default.
class OrvPnrCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvPnrCapabilityTest() : OrvSceneOfOrderFixture("pnr") {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    install("pnr-default.dpi", "key = pnr-default\nwindowsize = 5\n");
    install("pnr-lcc.dpi", "key = pnr-lcc\nmode = 1\nwindowsize = 9\nnumpyrlevels = 3\n");
    // The high window is (-1, 1) and the low one (-6, -5), so an exposure of -5.5 lies in the low
    // window only. The band count of 0 is there for the test of a flat table that cannot be made.
    install("pnr-narrow.dpi", "key = pnr-narrow\nminhighstopexposure = -1\nmaxhighstopexposure = 1\n"
                              "minlowstopexposure = -5\nmaxlowstopexposure = -6\nnsigmabands = 0\n");
    install("pnr.map", "key = pnr.map\nmapping\nmode i32 sourceType i32\n1 any pnr-lcc\nany 4 pnr-narrow\n"
                       "any any pnr-default\n");
    // Installing also sets up the film speed table.
    dir.write("install/dataPathItems/common/common-ProdCodeTable.dpi", "0, 0\n");
    // Comes after the writes because it installs what it finds in the folder; a failure here ends
    // the set-up before a test body runs.
    const OrvErrorPtr installed = OrvPnrCapability::initialize();
    ASSERT_TRUE(installed == orvNoError) << installed->getMessage();
  }
  // Stores the raw bytes of the value, so its type decides the stored size. That is why callers
  // spell out std::int32_t.
  template <class T>
  void put(const std::string &name, T value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert(name, sizeof value, &value, true);
  }
  // A three-band table made from one sigma; the code count is a parameter so that tests can also
  // make one too short to be accepted.
  static OrvNoiseTablePtr table(std::int32_t codes, float sigma) {
    OrvNoiseTablePtr made(new OrvNoiseTable(codes, 3));
    const float sigmas[] = {sigma};
    made->setFlat(1, sigmas);
    return made;
  }
};

}  // namespace orv_pnr_capability_test

using namespace orv_pnr_capability_test;

// Runs one analysis a row and compares the decision to reduce. In these rows a level offset of -1
// goes with the exposure triage, and 0 or more with the triage by film speed.
TEST_F(OrvPnrCapabilityTest, TriagesByExposureOrBySpeed) {
  struct Case {
    const char *what;
    std::int32_t sourceType;
    std::int32_t filmIso;  // 0: none stored
    float exposure;
    bool force;
    std::int32_t levelOffset;
    bool aid;
    bool expected;
  };
  // The window ends are open: 999 fails the default window (-999, 999) and 1 fails the narrow (-1,
  // 1), while 0.5 passes. Force and the aid record each overrule a failed exposure test, but force
  // does not help ISO 200. An offset of 1815 turns the passing ISO 400 into a refusal.
  const Case cases[] = {
      {"inside the default windows", 1, 0, 0.0f, false, -1, false, true},
      {"at the window's open end", 1, 0, 999.0f, false, -1, false, false},
      {"forced", 1, 0, 999.0f, true, -1, false, true},
      {"the aid record asks for it", 1, 0, 999.0f, false, -1, true, true},
      {"outside a narrow window", 4, 0, 1.0f, false, -1, false, false},
      {"inside a narrow window", 4, 0, 0.5f, false, -1, false, true},
      {"inside the narrow low window", 4, 0, -5.5f, false, -1, false, true},
      {"ISO 400", 5, 400, 0.0f, false, 0, false, true},
      {"ISO 399", 5, 399, 0.0f, false, 0, false, false},
      {"ISO 400 lowered under the threshold", 6, 400, 0.0f, false, 1815, false, false},
      {"ISO triage ignores force", 8, 200, 0.0f, true, 0, false, false},
      {"no speed is ISO 100", 7, 0, 0.0f, true, 0, false, false},
  };
  for (const Case &c : cases) {
    put("sourceType", c.sourceType);
    if (c.filmIso != 0) put("filmIso", c.filmIso);
    // A new zeroed record each round, so a request from an earlier row cannot linger. In these
    // rows a 3 in byte 268 makes the request and a 0 makes none.
    std::vector<unsigned char> record(1100, 0);
    record[268] = c.aid ? 3 : 0;
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert("aid", 1100, record.data(), true);
    // The rows share one frame. Without the removal, the last row would find the 200 stored by the
    // row before it instead of no speed.
    if (c.filmIso == 0) context->remove("filmIso");
    OrvPnrCapabilityImpl impl(frame, nullptr);
    ASSERT_TRUE(impl.getError() == orvNoError) << c.what;
    if (c.sourceType == 4) impl.params.nSigmaBands = 3;  // the narrow file leaves none
    // The table has all 4096 codes, so analysis cannot fail for its size and the triage alone
    // decides the result.
    const OrvErrorPtr error = impl.analyze(frame, table(4096, 5.0f), c.exposure, c.force, c.levelOffset);
    ASSERT_TRUE(error == orvNoError) << c.what << ": " << orvInnermostMessage(error);
    EXPECT_EQ(impl.results.performPnr, c.expected) << c.what;
    // Starts at a value that is neither answer, so a getter that wrote nothing would fail the
    // check in every row.
    float used = -1;
    impl.getPerformPnr(used);
    EXPECT_EQ(used, c.expected ? 1.0f : 0.0f) << c.what;
  }
}

// The set passed in serves to choose the file: after the analysis the window size is the 9 of
// pnr-lcc, not the default 5 that the passed set held.
TEST_F(OrvPnrCapabilityTest, ModeSelectsItsOwnFileAndForcesTheReduction) {
  put("sourceType", std::int32_t{1});
  OrvPnrParams lcc;
  lcc.mode = 1;
  OrvPnrCapabilityImpl impl(frame, &lcc);
  ASSERT_TRUE(impl.analyze(frame, OrvNoiseTablePtr(), 5000.0f, false, -1) == orvNoError);
  EXPECT_EQ(impl.params.key, "pnr-lcc");
  EXPECT_EQ(impl.params.windowSize, 9);
  EXPECT_TRUE(impl.results.performPnr);  // outside the windows, but mode 1
  // Without a table the flat one of the set's sigmas.
  ASSERT_TRUE(impl.results.noiseTable);
  EXPECT_EQ(impl.results.noiseTable->getCodeCount(), 4096);
  // Values lie band after band, so 2 * 4096 + 17 is code 17 of the third band. The file names no
  // sigmas, which leaves the default 55 there.
  EXPECT_EQ(impl.results.noiseTable->getValues()[2 * 4096 + 17], 55.0f);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The cast pointer is borrowed; the local operand pointer keeps the object alive when the pack
  // is exported again below.
  const auto *pnr = dynamic_cast<OrvPnrOperand *>(operand.get());
  ASSERT_NE(pnr, nullptr);
  EXPECT_EQ(pnr->noiseRows, 4096);
  EXPECT_EQ(pnr->noiseCols, 3);
  EXPECT_EQ(pnr->numPyrLevels, 3);
  EXPECT_EQ(pnr->mode, 1);
  // The operand holds its own copy: dropping the table leaves it whole.
  ASSERT_TRUE(impl.reset() == orvNoError);
  // Entry 4096 is the first of the second band, hence the second default sigma.
  EXPECT_EQ(pnr->noiseData[4096], 44.12f);
  // Exporting after a reset succeeds and gives a pack without operands that still has its name;
  // the reset cleared the decision to reduce, so the missing table is no error.
  ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getNumberOfOperands(), 0);
  EXPECT_EQ(pack->getName(), "pnr");
}

// Goes through the failures in turn, reusing one implementation: a failed analysis does not stop
// the next call from being judged by itself.
TEST_F(OrvPnrCapabilityTest, FailuresOfConstructionAnalysisAndExport) {
  // No source type: the constructor's status; with a set, nothing checked.
  EXPECT_EQ(orvInnermostMessage(OrvPnrCapabilityImpl(frame, nullptr).getError()),
            "Can't find 'sourceType' in scene context.");
  // With a set given, even a null scene passes the constructor; without one, the scene is needed
  // at once to find its order.
  OrvPnrParams given;
  EXPECT_TRUE(OrvPnrCapabilityImpl(OrvScenePtr(), &given).getError() == orvNoError);
  EXPECT_EQ(orvInnermostMessage(OrvPnrCapabilityImpl(OrvScenePtr(), nullptr).getError()),
            "Scene does not belong to an order.");

  put("sourceType", std::int32_t{4});
  OrvPnrCapabilityImpl impl(frame, nullptr);
  // The narrow file has no sigma bands: the flat table refuses it.
  const OrvErrorPtr flat = impl.analyze(frame, OrvNoiseTablePtr(), 0.0f, false, -1);
  ASSERT_FALSE(flat == orvNoError);
  EXPECT_EQ(flat->getCode(), 1u);
  const std::string message = flat->getMessage();
  // The full message nests the inner error in the outer one, so the function's name and the reason
  // are both looked for in the same text.
  EXPECT_NE(message.find("Function: OrvPnrCapabilityImpl::analyze: Failed in {"), std::string::npos) << message;
  EXPECT_NE(message.find("There must be at least one band value specified. }"), std::string::npos) << message;
  // A table short of the 12-bit codes is refused.
  const OrvErrorPtr shortTable = impl.analyze(frame, table(1024, 5.0f), 0.0f, false, -1);
  ASSERT_FALSE(shortTable == orvNoError);
  EXPECT_EQ(shortTable->getCode(), 105u);
  // A decision to reduce without a table is reported, not exported empty.
  impl.results.performPnr = true;
  impl.results.noiseTable = OrvNoiseTablePtr();
  OrvCapabilityParameterPackPtr pack;
  const OrvErrorPtr none = impl.exportPack(pack);
  ASSERT_FALSE(none == orvNoError);
  EXPECT_EQ(none->getCode(), 101u);
  EXPECT_EQ(orvInnermostMessage(none), "No noise table. Perhaps PNR has been reset since Analysis. ");

  // Kept for last, since the steps above need the install folder. The earlier success in the
  // set-up is not remembered: this call looks for the folder again and fails.
  orvInstallFolder().clear();
  EXPECT_EQ(orvInnermostMessage(OrvPnrCapability::initialize()), "Can't find install directory!");
}

// Follows a facade from failed construction to a completed and then withdrawn analysis. The order
// matters, as the source type is stored only halfway through.
TEST_F(OrvPnrCapabilityTest, FacadeForwardsGuardsAndPrints) {
  OrvPnrCapabilityPtr refused;
  const OrvErrorPtr missing = OrvPnrCapability::acquire(frame, "pnr", refused);
  EXPECT_EQ(orvInnermostMessage(missing), "Can't find 'sourceType' in scene context.");
  EXPECT_FALSE(refused);
  // Unlike acquire, which leaves the pointer empty on failure, direct construction gives an object
  // that carries its error and can still be printed.
  const OrvPnrCapabilityPtr failed(new OrvPnrCapability(frame, "pnr"));
  std::ostringstream failedText;
  failed->print(failedText);
  // A search from position 0 backwards can match only at the start, so this compares the beginning
  // of the text.
  EXPECT_EQ(failedText.str().rfind("#Begin OrvPnrCapability Version = 04.04\nError in Pnr Capability: '", 0), 0u);
  EXPECT_NE(failedText.str().find("Can't find 'sourceType' in scene context.'\n#End OrvPnrCapability\n"),
            std::string::npos);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_FALSE(failed->exportPack(pack) == orvNoError);

  put("sourceType", std::int32_t{1});
  OrvPnrCapabilityPtr capability, again;
  ASSERT_TRUE(OrvPnrCapability::acquire(frame, "pnr", capability) == orvNoError);
  ASSERT_TRUE(OrvPnrCapability::acquire(frame, "pnr", again) == orvNoError);
  // The same name on the same frame gives the same object, so an analysis made through one pointer
  // is seen through the other.
  EXPECT_EQ(capability.get(), again.get());
  float used = -1;
  ASSERT_TRUE(capability->getReductionUsed(used) == orvNoError);
  EXPECT_EQ(used, 0.0f);
  // 100 codes are too few. The refusal leaves the facade incomplete but usable, as the next
  // analysis with 4096 codes shows.
  EXPECT_FALSE(capability->analyze(frame, table(100, 1.0f), 0.0f, false, -1) == orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->analyze(frame, table(4096, 1.0f), 0.0f, false, -1) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  capability->getReductionUsed(used);
  EXPECT_EQ(used, 1.0f);
  std::ostringstream text;
  capability->print(text);
  EXPECT_EQ(text.str().rfind("#Begin OrvPnrCapability Version = 04.04\nOrvPnrParams:\n  key = pnr-default\n", 0), 0u);
  EXPECT_NE(text.str().find("OrvPnrResults:\n  userOverride = 0\n  performPnr = 1\nOrvNoiseTable:\n"),
            std::string::npos);
  const std::string end = "\n#End OrvPnrCapability\n";
  EXPECT_EQ(text.str().substr(text.str().size() - end.size()), end);

  // Withdrawing the analysis brings the reported reduction back to 0, and export then succeeds
  // with an empty pack.
  ASSERT_TRUE(capability->invalidateAnalysis() == orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
  capability->getReductionUsed(used);
  EXPECT_EQ(used, 0.0f);
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getNumberOfOperands(), 0);
}

// Checks that the shipped default file says the same as the record's built-in defaults, and that
// the shipped map sends mode 2 to pnr-lcc.
TEST_F(OrvPnrCapabilityTest, TheShippedFolder) {
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "pnr";
  // The folder must be gone first: the copy refuses to overwrite a file, and leftovers of the
  // set-up would be installed beside the shipped ones.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KORVEL_SHIPPED_PNR_FOLDER, folder);
  // A fresh cache: the set-up's files hold the same keys.
  delete cache;
  std::filesystem::create_directory(dir / "shipped-cache");
  cache = new OrvCache(1 << 22, (dir / "shipped-cache").string());
  // The engine's pointer must follow the replacement before initialize runs, because the earlier
  // cache has been deleted.
  orvEngineCache = cache;
  const OrvErrorPtr installed = OrvPnrCapability::initialize();
  ASSERT_TRUE(installed == orvNoError) << installed->getMessage();
  put("sourceType", std::int32_t{1});
  OrvPnrCapabilityImpl film(frame, nullptr);
  ASSERT_TRUE(film.analyze(frame, OrvNoiseTablePtr(), 0.0f, false, -1) == orvNoError);
  std::ostringstream shipped, defaults;
  shipped << film.params;
  OrvPnrParams expected;
  expected.key = "pnr-default";
  expected.version = "01.00";
  defaults << expected;
  // Comparing printed text covers every printed field at once; the triage threshold is not among
  // them.
  EXPECT_EQ(shipped.str(), defaults.str());
  EXPECT_TRUE(film.results.performPnr);
  OrvPnrParams scrub;
  scrub.mode = 2;
  OrvPnrCapabilityImpl lcc(frame, &scrub);
  ASSERT_TRUE(lcc.analyze(frame, OrvNoiseTablePtr(), 0.0f, false, -1) == orvNoError);
  EXPECT_EQ(lcc.params.key, "pnr-lcc");
  // The scene asked for mode 2, but the chosen file's own mode replaces it.
  EXPECT_EQ(lcc.params.mode, 1);
}
