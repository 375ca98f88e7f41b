// The three-band table facade over a list file, its implementation and
// its identity record.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Orv3BandLutCapability.h"
#include "OrvCache.h"
#include "OrvLut.h"
#include "OrvOrder.h"
#include "OrvPathDouble.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_3band_lut_capability_test {

namespace fs = std::filesystem;

// The text after the first line of an error's message, which leaves out the leading line.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Without a line end find gives npos, and npos + 1 wraps to 0, so the whole text is returned.
  return description.substr(description.find('\n') + 1);
}

struct Path : OrvPathDouble {
  std::string getName() override { return "P"; }
};

// A table of 4096 rows: red inverted, green doubled (held at 4095), blue as is.
std::string tableText(const char *name) {
  // Row 0 stands on the LUT_DATA line itself, so the loop starts at 1.
  std::string text = std::string("LUT_NAME = ") + name + "\nNUM_LUT = 4096\nNUM_BANDS = 3\nLUT_DATA = 0 4095 0 0\n";
  // Row 1 reads "1 4094 2 1". From row 2048 on, the doubled value would pass 4095 and is held
  // there.
  for (int i = 1; i < 4096; ++i)
    text += std::to_string(i) + " " + std::to_string(4095 - i) + " " + std::to_string(std::min(2 * i, 4095)) + " " +
            std::to_string(i) + "\n";
  return text;
}

// One line of pixel-interleaved 16-bit samples, three bands.
OrvImageData imageOf(std::vector<orvPixel_t> &samples) {
  OrvImageData image;
  // Six samples make two pixels.
  image.width = static_cast<std::int32_t>(samples.size() / 3);
  image.height = 1;
  image.nBands = 3;
  image.packing = ORV_SINGLE_16;
  // The image points into the caller's vector, which must outlive it and not be resized; the tests
  // read the results back from that vector.
  image.image = samples.data();
  return image;
}

// Sets up an install folder, a cache and a scene in an order for each test, with two tables
// already installed: a full one and one of two rows.
class Orv3BandLutCapabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "install" / "dataPathItems" / "common");
    // The comment, the blank line and the VERSION entry show that such lines do not stop the
    // reading.
    write("common-3BandLuts.dpi", "# tables\n\nVERSION = 1\nLUT_DPI = mixed.lut\nLUT_DPI = small.lut\n");
    write("mixed.lut", tableText("mixed"));
    write("small.lut", "NUM_LUT = 2\nNUM_BANDS = 3\nLUT_DATA = 0 1 2 3\n1 4 5 6\n");
    fs::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    cache = new OrvCache(1 << 22, (dir / "cache").string());
    // The cache and the install folder have to be in place before initialize, which fails without
    // either.
    orvEngineCache = cache;
    const OrvErrorPtr error = Orv3BandLutCapability::initialize();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    manager.registerPath("P", new Path());
    orvPathMgr = &manager;
    order = OrvOrderPtr(new OrvOrder(1));
    order->setProcessingPath("P");
    frame = OrvScenePtr(new OrvScene(1, OrvImageData(), OrvSceneContextPtr()));
    // The scene joins an order whose processing path is registered under the same name "P".
    order->addScene(frame);
  }
  void TearDown() override {
    // The scene and order go first, while the path manager and cache are still there; the global
    // cache pointer is cleared before the cache is deleted.
    frame = OrvScenePtr();
    order = OrvOrderPtr();
    orvPathMgr = nullptr;
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }
  void write(const std::string &name, const std::string &text) {
    dir.write("install/dataPathItems/common/" + name, text);
  }
  // Expects success, so tests of a failing acquire call it directly.
  DroskSmartPtr<Orv3BandLutCapability> acquired(const std::string &name) {
    DroskSmartPtr<Orv3BandLutCapability> capability;
    EXPECT_TRUE(Orv3BandLutCapability::acquire(frame, name, capability) == orvNoError);
    return capability;
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  OrvProcessingPathMgr manager;
  OrvOrderPtr order;
  OrvScenePtr frame;
};

TEST_F(Orv3BandLutCapabilityTest, AppliesTheNamedTableToAnAnalysisImage) {
  const auto capability = acquired("mixed.lut");
  ASSERT_TRUE(capability);
  // The second acquire finds the capability the first one left in the scene.
  EXPECT_EQ(acquired("mixed.lut").get(), capability.get());
  // Two pixels: red 0 becomes 4095 and 4095 becomes 0, green 10 becomes 20 and 2000 becomes 4000,
  // blue keeps 100 and 3000.
  std::vector<orvPixel_t> samples = {0, 10, 100, 4095, 2000, 3000};
  OrvImageData image = imageOf(samples);
  ASSERT_TRUE(capability->apply(image) == orvNoError);
  // apply alone must leave the flag as it was; analyze below sets it.
  EXPECT_FALSE(capability->isAnalysisComplete);
  EXPECT_EQ(samples, (std::vector<orvPixel_t>{4095, 20, 100, 0, 4000, 3000}));
  // The samples are mapped a second time here, since the table works in place.
  ASSERT_TRUE(capability->analyze(image) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  // The pack takes the LUT_NAME inside the file, not the cache key "mixed.lut".
  EXPECT_EQ(pack->getName(), "mixed");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  auto *table = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getType(), 806);
  // One row for each entry and one column for each band.
  EXPECT_EQ(table->rows, 4096);
  EXPECT_EQ(table->columns, 3);
  std::ostringstream printed;
  capability->print(printed);
  EXPECT_EQ(printed.str().find("#Begin Orv3BandLutCapability Version = 01.01\nOrv3BandLutParams:\n  LUT_NAME = mixed\n"
                               "  NUM_LUT = 4096\n  NUM_BANDS  = 3\n"),
            0u);
  // The last row of sixteen values ends its line, the bands end with a line
  // end, and so does the block.
  EXPECT_EQ(printed.str().substr(printed.str().size() - 44), "4093 4094 4095\n\n\n#End Orv3BandLutCapability\n");
}

TEST_F(Orv3BandLutCapabilityTest, ATableTooShortForTheSamplesIsNotApplied) {
  const auto capability = acquired("small.lut");
  ASSERT_TRUE(capability);
  // These values would fit a table of two entries; it is refused for its length, not for the
  // samples it meets.
  std::vector<orvPixel_t> samples = {0, 1, 1};
  OrvImageData image = imageOf(samples);
  const OrvErrorPtr error = capability->analyze(image);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_FALSE(capability->isAnalysisComplete);
  // The check comes before the table is applied, so the samples are unchanged.
  EXPECT_EQ(samples, (std::vector<orvPixel_t>{0, 1, 1}));
}

TEST_F(Orv3BandLutCapabilityTest, AnUnknownNameKeepsTheIdentityAndReportsIt) {
  // Built directly, because acquire does not hand out a capability whose construction failed.
  Orv3BandLutCapabilityImpl impl(frame, "absent.lut");
  ASSERT_FALSE(impl.getError() == orvNoError);
  EXPECT_EQ(impl.getError()->getCode(), 1u);
  EXPECT_EQ(messageOf(impl.getError()),
            "Function: Orv3BandLutCapabilityImpl::Orv3BandLutCapabilityImpl: Unable to retrieve Orv3BandLutParams "
            "object from OrvCommon3BandLutDPI: Default identity lut will be used.");
  ASSERT_TRUE(impl.m_pLutParams);
  EXPECT_STREQ(impl.m_pLutParams->lutName.get(), "Default_Lut");
  // The last entry of the third band, index 12287, maps to itself.
  EXPECT_EQ(impl.m_pLutParams->pLut[2 * 4096 + 4095], 4095);
  OrvCapabilityParameterPackPtr pack;
  // The error status does not stop the export of the identity.
  ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "Default_Lut");

  DroskSmartPtr<Orv3BandLutCapability> capability;
  EXPECT_FALSE(Orv3BandLutCapability::acquire(frame, "absent.lut", capability) == orvNoError);
  // For a caller of acquire, an unknown name means no capability at all, not an identity table.
  EXPECT_FALSE(capability);
}

// Each case replaces the list file and calls initialize again; the success recorded in SetUp must
// not keep the new list from being read.
TEST_F(Orv3BandLutCapabilityTest, ListFileFailures) {
  struct Case {
    std::string list;
    std::uint32_t code;
    std::string message;
  };
  const std::string list = orvParameterFolder("common") + "common-3BandLuts.dpi";
  const Case cases[] = {
      {"# c\n\nLUT_DPI\n", 301,
       "Error in line 3 of '" + list + "' during Orv3BandLutCapability::initialize()."},
      {"LUT_DPI = missing.lut\n", 301, "Can't open '" + orvParameterFolder("common") + "missing.lut'."},
      // A table that exists, named with a step up or from the root: refused
      // by the name, before anything is opened.
      {"LUT_DPI = ../common/mixed.lut\n", 301,
       "Can't open '../common/mixed.lut': the name leads out of the folder '" + orvParameterFolder("common") + "'."},
      {"LUT_DPI = " + (dir / "install" / "dataPathItems" / "common" / "mixed.lut").string() + "\n", 301,
       "': the name leads out of the folder '"},
  };
  for (const Case &c : cases) {
    write("common-3BandLuts.dpi", c.list);
    const OrvErrorPtr error = Orv3BandLutCapability::initialize();
    ASSERT_FALSE(error == orvNoError) << c.list;
    EXPECT_EQ(error->getCode(), c.code);
    // Looks for a part of the message, so a case may give only its telling words.
    EXPECT_NE(messageOf(error).find(c.message), std::string::npos) << messageOf(error);
  }
  // With the list itself gone, the error names the list file instead of a table.
  fs::remove(dir / "install" / "dataPathItems" / "common" / "common-3BandLuts.dpi");
  EXPECT_EQ(messageOf(Orv3BandLutCapability::initialize()),
            "Function: Orv3BandLutCapability::initialize: Can't open '" + list + "'.");
}

TEST_F(Orv3BandLutCapabilityTest, AnotherClassUnderTheNameIsRefused) {
  // A minimal capability of an unrelated class, put into the scene under the name that is acquired
  // next.
  struct Other : OrvSceneCapability {
    std::ostream &print(std::ostream &stream) override { return stream; }
    bool getCapabilityFlag() override { return false; }
    OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
  };
  ASSERT_TRUE(frame->registerCapability("mixed.lut", OrvCapabilityPtr(new Other())) == orvNoError);
  DroskSmartPtr<Orv3BandLutCapability> capability;
  const OrvErrorPtr error = Orv3BandLutCapability::acquire(frame, "mixed.lut", capability);
  ASSERT_FALSE(error == orvNoError);
  // The name is taken by another type, so acquire fails and neither replaces the entry nor returns
  // it.
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_FALSE(capability);
  // A base-part facade without a table answers with an error, not a
  // silent success.
  Orv3BandLutCapability bare;
  // One pixel of zeros is enough: the call fails before it gets to the samples.
  std::vector<orvPixel_t> samples(3);
  OrvImageData image = imageOf(samples);
  EXPECT_FALSE(bare.apply(image) == orvNoError);
  OrvCapabilityParameterPackPtr pack;
  EXPECT_FALSE(bare.exportPack(pack) == orvNoError);
  std::ostringstream printed;
  bare.print(printed);
  EXPECT_EQ(printed.str(),
            "#Begin Orv3BandLutCapability Version = 01.01\nOrv3BandLutCapability is not set\n#End "
            "Orv3BandLutCapability\n");
}

TEST_F(Orv3BandLutCapabilityTest, TheAuthoredListInstallsTheIdentity) {
  const fs::path common = dir / "install" / "dataPathItems" / "common";
  // The fixture's own tables are removed, so the installed files come from the copied parameter
  // folder alone.
  fs::remove_all(common);
  fs::copy(fs::path(KORVEL_ORVANE_PARAMETERS) / "common", common, fs::copy_options::recursive);
  // A second initialize in the same process; it has to read the new list for the next acquire to
  // find its key.
  ASSERT_TRUE(Orv3BandLutCapability::initialize() == orvNoError);
  const auto capability = acquired("identity-3BandLut.lut");
  ASSERT_TRUE(capability);
  const Orv3BandLutParams &params = *capability->getImpl()->m_pLutParams;
  EXPECT_STREQ(params.lutName.get(), "identity");
  ASSERT_EQ(params.numLut, 4096);
  ASSERT_EQ(params.numBands, 3);
  // The index starts again at 0 for each band: 4096 and 8192 both hold 0.
  for (int i = 0; i < 3 * 4096; ++i) ASSERT_EQ(params.pLut[i], i % 4096) << i;
}

}  // namespace orv_3band_lut_capability_test
