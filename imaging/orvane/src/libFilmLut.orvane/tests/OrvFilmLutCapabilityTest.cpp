// The film table capability: which table file a frame gets, its failures,
// and the three-band base's apply, export and dump on its tables.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvCnEnhancedPath.h"
#include "OrvFilmLutCapability.h"
#include "OrvFrameTableFixture.h"
#include "OrvLut.h"
#include "OrvPathTestSupport.h"
#include "OrvSCPLutCapability.h"

namespace orv_film_lut_capability_test {

using orv_frame_table_fixture::Frame;
using orv_frame_table_fixture::messageOf;

std::string fileName(const std::string &scanner, const std::string &product, const std::string &generation) {
  return "filmLut-scanner-prod-gen-" + scanner + "-" + product + "-" + generation + ".lut";
}

// A table of 4096 rows named `name`: each band's entry is the row moved by
// `shift`, held within 0 … 4095.
std::string tableText(const std::string &name, int shift, int rows = 4096) {
  const auto entry = [&](int i) { return std::to_string(std::min(4095, std::max(0, i + shift))); };
  std::string text = "# film table\nLUT_NAME = " + name + "\nNUM_LUT = 4096\nNUM_BANDS = 3\n";
  for (int i = 0; i < rows; ++i)
    text += (i == 0 ? "LUT_DATA = 0 " : std::to_string(i) + " ") + entry(i) + " " + entry(i) + " " + entry(i) + "\n";
  return text;
}

class OrvFilmLutCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    table(fileName("default", "default", "default"), "everyone", 0);
    table(fileName("S", "5", "2"), "exact", 10);
  }
  void table(const std::string &name, const std::string &lutName, int shift) {
    write("filmLut", name, tableText(lutName, shift));
  }
  OrvErrorPtr install() {
    const OrvErrorPtr error = OrvFilmLutCapability::initialize();
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return error;
  }
  // The name of the table a frame gets, or the construction's message.
  std::string tableOf(const Frame &frame) {
    OrvFilmLutCapabilityImpl impl(frameOf(frame));
    if (impl.getError() != orvNoError) return messageOf(impl.getError());
    return impl.m_pLutParams->lutName.get();
  }
};

TEST_F(OrvFilmLutCapabilityTest, TablesFallBackToDefaultWords) {
  ASSERT_TRUE(install() == orvNoError);
  EXPECT_EQ(tableOf({"S", 5, 2}), "exact");
  EXPECT_EQ(tableOf({"S", 5, 3}), "everyone");
  EXPECT_EQ(tableOf({"T", 1, 1}), "everyone");
  EXPECT_EQ(tableOf({}), "everyone");

  table(fileName("S", "default", "default"), "scanner", 20);
  ASSERT_TRUE(install() == orvNoError);
  EXPECT_EQ(tableOf({"S", 5, 3}), "scanner");
  table(fileName("S", "5", "default"), "product", 30);
  ASSERT_TRUE(install() == orvNoError);
  EXPECT_EQ(tableOf({"S", 5, 3}), "product");
  EXPECT_EQ(tableOf({"S", 5, std::nullopt}), "product");
  EXPECT_EQ(tableOf({"S", std::nullopt, 2}), "scanner");
}

TEST_F(OrvFilmLutCapabilityTest, OnlyNamesWithThePrefixAndItsDashAreInstalled) {
  table("filmLut-scanner-prod-gen.lut", "no dash", 0);
  write("filmLut", "readme.txt", "not a table\n");
  ASSERT_TRUE(install() == orvNoError);
  for (const char *name : {"filmLut-scanner-prod-gen.lut", "readme.txt"}) {
    OrvCacheToken token = OrvInvalidToken;
    ASSERT_TRUE(cache->lookup(token, name) == orvNoError);
    EXPECT_EQ(token, OrvInvalidToken) << name;
  }
}

TEST_F(OrvFilmLutCapabilityTest, AFrameWithoutAnyTableFails) {
  std::filesystem::create_directory(dir / "empty");
  OrvCache empty(1 << 20, (dir / "empty").string());
  orvEngineCache = &empty;
  ASSERT_TRUE(std::filesystem::remove(dir / "install" / "dataPathItems" / "filmLut" / fileName("default", "default", "default")));
  ASSERT_TRUE(install() == orvNoError);
  EXPECT_EQ(tableOf({"T", 1, 1}),
            "Function: OrvFilmLutCapabilityImpl::OrvFilmLutCapabilityImpl: Unable to initialize OrvFilmLutParams "
            "object from OrvCommon3BandLutDPI.");
  DroskSmartPtr<OrvFilmLutCapability> capability;
  const OrvScenePtr frame = frameOf({"T", 1, 1});
  const OrvErrorPtr error = OrvFilmLutCapability::acquire(frame, "filmLut", capability);
  orvEngineCache = cache;
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_FALSE(capability);
  OrvCapabilityPtr registered;
  ASSERT_TRUE(frame->findCapability("filmLut", registered) == orvNoError);
  EXPECT_FALSE(registered);
}

TEST_F(OrvFilmLutCapabilityTest, InstallationFailures) {
  // A table that stops early is refused; names are read in byte order, so
  // the file before it stays installed and the one after it is not read.
  table(fileName("A", "1", "1"), "a", 0);
  write("filmLut", fileName("B", "1", "1"), tableText("b", 0, 100));
  table(fileName("C", "1", "1"), "c", 0);
  std::filesystem::create_directory(dir / "fresh");
  OrvCache fresh(1 << 22, (dir / "fresh").string());
  orvEngineCache = &fresh;
  const OrvErrorPtr shortTable = OrvFilmLutCapability::initialize();
  ASSERT_FALSE(shortTable == orvNoError);
  EXPECT_EQ(shortTable->getCode(), 301u);
  OrvCacheToken token = OrvInvalidToken;
  ASSERT_TRUE(fresh.lookup(token, fileName("A", "1", "1")) == orvNoError);
  EXPECT_NE(token, OrvInvalidToken);
  ASSERT_TRUE(fresh.lookup(token, fileName("C", "1", "1")) == orvNoError);
  EXPECT_EQ(token, OrvInvalidToken);

  const std::string folder = orvParameterFolder("filmLut");
  std::filesystem::remove_all(dir / "install" / "dataPathItems" / "filmLut");
  const OrvErrorPtr unlisted = OrvFilmLutCapability::initialize();
  ASSERT_FALSE(unlisted == orvNoError);
  EXPECT_EQ(unlisted->getCode(), 301u);
  EXPECT_EQ(messageOf(unlisted), "Function: OrvFilmLutCapabilityImpl::initialize(): Unable to open dir " +
                                     folder.substr(0, folder.size() - 1));

  orvEngineCache = nullptr;
  const OrvErrorPtr uninitialized = OrvFilmLutCapability::initialize();
  orvEngineCache = cache;
  ASSERT_FALSE(uninitialized == orvNoError);
  EXPECT_EQ(uninitialized->getCode(), 8u);
  EXPECT_EQ(messageOf(uninitialized), "Function: OrvFilmLutCapabilityImpl::initialize(): Orvane not initialized.");
}

TEST_F(OrvFilmLutCapabilityTest, AppliesExportsAndPrintsThroughTheBase) {
  ASSERT_TRUE(install() == orvNoError);
  const OrvScenePtr frame = frameOf({"S", 5, 2});
  DroskSmartPtr<OrvFilmLutCapability> capability;
  ASSERT_TRUE(OrvFilmLutCapability::acquire(frame, "filmLut", capability) == orvNoError);
  ASSERT_TRUE(capability);
  DroskSmartPtr<OrvFilmLutCapability> again;
  ASSERT_TRUE(OrvFilmLutCapability::acquire(frame, "filmLut", again) == orvNoError);
  EXPECT_EQ(again.get(), capability.get());

  std::vector<orvPixel_t> samples = {0, 100, 4090, 4095, 7, 2000};
  OrvImageData image;
  image.width = 2;
  image.height = 1;
  image.nBands = 3;
  image.packing = ORV_SINGLE_16;
  image.image = samples.data();
  ASSERT_TRUE(capability->apply(image) == orvNoError);
  EXPECT_EQ(samples, (std::vector<orvPixel_t>{10, 110, 4095, 4095, 17, 2010}));
  EXPECT_FALSE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->analyze(image) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "exact");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  auto *lut = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
  ASSERT_NE(lut, nullptr);
  EXPECT_EQ(lut->getType(), 806);

  std::ostringstream printed;
  capability->print(printed);
  EXPECT_EQ(printed.str().find("#Begin Orv3BandLutCapability Version = 01.01\nOrv3BandLutParams:\n  LUT_NAME = exact\n"),
            0u);

  // The name holds another class's capability: refused, not handed out.
  const OrvScenePtr other = frameOf({"S", 5, 2});
  ASSERT_TRUE(other->registerCapability("filmLut", OrvCapabilityPtr(new Orv3BandLutCapability())) == orvNoError);
  DroskSmartPtr<OrvFilmLutCapability> refused;
  const OrvErrorPtr error = OrvFilmLutCapability::acquire(other, "filmLut", refused);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_FALSE(refused);
}

// Two engines, one after the other in one process, each over its own
// install folder and cache, whose tables only the facades install: each
// engine's facades find that engine's tables, because the colour-negative
// path's end forgets the installation along with the cache that held it.
TEST_F(OrvFilmLutCapabilityTest, EachEngineOfAProcessInstallsItsOwnFilmAndScannerTables) {
  const auto endEngine = [] {
    orv_path_testing::RecordingRegistry ended;
    OrvProcessingPathPtr(new OrvCnEnhancedPath())->registerPathCapabilities(ended);
  };
  // Whatever an earlier engine of this process left.
  endEngine();
  delete cache;
  cache = nullptr;
  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    const std::string name = "session" + std::to_string(session);
    dir.write(name + "/dataPathItems/filmLut/" + fileName("default", "default", "default"), tableText(name, session));
    dir.write(name + "/dataPathItems/SCPLut/SCPLut-scanner-prod-gen-default-default-default.dpi",
              "usescplut = true\nslopedeltathreshold = " + std::to_string(session) + "\n");
    std::filesystem::create_directory(dir / (name + "cache"));
    orvInstallFolder() = (dir / name).string();
    OrvCache engineCache(1 << 22, (dir / (name + "cache")).string());
    orvEngineCache = &engineCache;

    const OrvScenePtr frame = frameOf({"S", 5, 2});
    DroskSmartPtr<OrvFilmLutCapability> film;
    OrvErrorPtr error = OrvFilmLutCapability::acquire(frame, "filmLut", film);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    EXPECT_EQ(dynamic_cast<OrvFilmLutCapabilityImpl &>(*film->impl).m_pLutParams->lutName.get(), name);
    DroskSmartPtr<OrvSCPLutCapability> scanner;
    error = OrvSCPLutCapability::acquire(frame, "scpLut", scanner);
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
    OrvSCPLutDPI options;
    ASSERT_TRUE(scanner->getParameters(options) == orvNoError);
    EXPECT_EQ(options.m_slopeDeltaThreshold, session);

    endEngine();
    orvEngineCache = nullptr;
  }
}

}  // namespace orv_film_lut_capability_test
