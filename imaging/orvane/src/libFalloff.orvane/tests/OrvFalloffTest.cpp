// The lens-falloff correction: its settings and file, the file chosen per
// scene, the correction of an analysis image in every layout, the settings
// under which nothing runs, the export and the print block.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvFalloffCapability.h"
#include "OrvFalloffDPI.h"
#include "OrvFalloffOperand.h"
#include "OrvFrameTableFixture.h"
#include "OrvTestImage.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_falloff_test {

using orv_frame_table_fixture::Frame;

class OrvFalloffCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  void SetUp() override {
    OrvFrameTableFixture::SetUp();
    write("falloff", "falloff-srcType-SUC-default-NO.dpi", "scale = 4095\nstops = 0.5\n");
    write("falloff", "falloff-srcType-SUC-NEGATIVE_35-YES.dpi", "stops = 1.0\nmax = 3000\n");
    write("falloff", "readme.txt", "not a parameter file\n");
  }
  OrvScenePtr scene(std::int32_t sourceType, bool singleUse) {
    OrvScenePtr frame = frameOf(Frame{});
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert("sourceType", 4, &sourceType, true);
    const std::uint8_t flag = singleUse ? 1 : 0;
    context->insert("isSingleUse", 1, &flag, true);
    return frame;
  }
};

}  // namespace orv_falloff_test

using namespace orv_falloff_test;

TEST(OrvFalloffParams, WhenTheCorrectionRuns) {
  struct Case {
    std::int32_t scale;
    float stops, level;
    bool runs;
  };
  const Case cases[] = {{4095, 0.5f, 0.0f, true},         {0, 0.5f, 0.0f, false},  {-1, 0.5f, 0.0f, false},
                        {4095, 0.0f, 0.0f, false},        {4095, 1e-8f, 0.0f, false}, {4095, 0.5f, 2.0f, false},
                        {4095, 0.5f, -2.0f, false},       {4095, 0.5f, 1.0f, true}};
  for (const Case &c : cases) {
    OrvFalloffParams params;
    params.scale = c.scale;
    params.stops = c.stops;
    params.exposure_min = -1.0f;
    params.exposure_max = 1.0f;
    params.exposure_level = c.level;
    EXPECT_EQ(orvRunFalloff(params), c.runs) << c.scale << " " << c.stops << " " << c.level;
  }
  EXPECT_TRUE(orvRunFalloff(OrvFalloffParams()));
}

TEST(OrvFalloffDPI, ReadsItsNamesInAnyCase) {
  korvel::testing::TempDir dir;
  OrvFalloffDPI dpi(dir.write("f.dpi", "# c\nSCALE = 2000\nMax = 3000\nstops = 0.25\nstops = 0.75\n"
                                       "exposure_min = -1.5\nexposure_max = 2.5\nnot a line\n")
                        .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  EXPECT_EQ(dpi.params.scale, 2000);
  EXPECT_EQ(dpi.params.max, 3000);
  EXPECT_EQ(dpi.params.stops, 0.75f);  // the last one wins
  EXPECT_EQ(dpi.params.exposure_min, -1.5f);
  EXPECT_EQ(dpi.params.exposure_max, 2.5f);

  const std::string unknown = dir.write("u.dpi", "scale = 1\nexposure_level = 3\n").string();
  EXPECT_EQ(orvInnermostMessage(OrvFalloffDPI(unknown).getError()),
            "Error during OrvFalloffDPI::readAscii() for DPI " + unknown);
  const std::string bad = dir.write("b.dpi", "stops = many\n").string();
  EXPECT_EQ(orvInnermostMessage(OrvFalloffDPI(bad).getError()), "Error during OrvFalloffDPI::readAscii() for DPI " + bad);
  const std::string missing = (dir / "none.dpi").string();
  EXPECT_EQ(orvInnermostMessage(OrvFalloffDPI(missing).getError()), "Can't open '" + missing + "'.");
  OrvFalloffDPI cut(dir.write("l.dpi", "scale = 7\n" + std::string(300, 'x') + "\nmax = 9\n").string());
  ASSERT_TRUE(cut.getError() == orvNoError);
  EXPECT_EQ(cut.params.scale, 7);
  EXPECT_EQ(cut.params.max, 4095);  // the overlong line ended the file
}

TEST(OrvFalloffDPI, ByteImageIsTheSixWords) {
  OrvFalloffDPI dpi;
  dpi.params.scale = 100;
  dpi.params.stops = 0.25f;
  dpi.params.exposure_level = 1.5f;
  ASSERT_EQ(dpi.byteSize(), 24u);
  unsigned char bytes[24];
  ASSERT_TRUE(dpi.copyToBytes(bytes) == orvNoError);
  std::int32_t scale = 0;
  std::memcpy(&scale, bytes, 4);
  EXPECT_EQ(scale, 100);
  OrvFalloffDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes) == orvNoError);
  EXPECT_EQ(back.params.stops, 0.25f);
  EXPECT_EQ(back.params.exposure_level, 1.5f);
  EXPECT_EQ(back.params.exposure_max, dpi.params.exposure_max);
  EXPECT_EQ(orvInnermostMessage(dpi.copyToBytes(nullptr)), "pBytes parameter is NULL");
  EXPECT_EQ(orvInnermostMessage(back.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
}

TEST(OrvFalloffCorrection, GrowsFromTheCentreToAboutA308AtTheCorners) {
  OrvFalloffParams params;
  OrvFalloffCapabilityImpl impl(OrvScenePtr(), "", &params);
  OrvTestImage image(600, 400, 3, 1000);
  ASSERT_TRUE(impl.applyFalloff(image.record) == orvNoError);
  EXPECT_EQ(image.at(300, 200, 0), 1000);
  const int corner = image.at(0, 0, 0) - 1000;
  EXPECT_GE(corner, 300);
  EXPECT_LE(corner, 318);
  EXPECT_EQ(image.at(0, 0, 2), image.at(0, 0, 0));
  EXPECT_GT(image.at(0, 0, 0), image.at(150, 100, 0));
  EXPECT_GT(image.at(150, 100, 0), image.at(300, 200, 0));
}

TEST(OrvFalloffCorrection, SamplesNearTheTopBecomeMax) {
  OrvFalloffParams params;
  params.max = 1100;
  OrvFalloffCapabilityImpl impl(OrvScenePtr(), "", &params);
  OrvTestImage image(600, 400, 1, 1000);
  ASSERT_TRUE(impl.applyFalloff(image.record) == orvNoError);
  EXPECT_EQ(image.at(0, 0, 0), 1100);      // 1000 + ~310 passes the top
  EXPECT_EQ(image.at(300, 200, 0), 1000);  // no lift at the centre
}

TEST(OrvFalloffCorrection, EveryLayoutGivesTheSameImage) {
  OrvFalloffParams params;
  OrvFalloffCapabilityImpl impl(OrvScenePtr(), "", &params);
  OrvTestImage pixel(60, 40, 3, 500), line(60, 40, 3, 500, ORV_LINE_INTERLEAVED), band(60, 40, 3, 500, ORV_BAND_INTERLEAVED);
  for (OrvTestImage *image : {&pixel, &line, &band}) ASSERT_TRUE(impl.applyFalloff(image->record) == orvNoError);
  for (std::int32_t y = 0; y < 40; y += 7)
    for (std::int32_t x = 0; x < 60; x += 11)
      for (std::int32_t b = 0; b < 3; ++b) {
        EXPECT_EQ(line.at(x, y, b), pixel.at(x, y, b));
        EXPECT_EQ(band.at(x, y, b), pixel.at(x, y, b));
      }
}

TEST(OrvFalloffCorrection, RefusedSettingsLeaveTheImageAndExportNothing) {
  OrvFalloffParams stopsZero, scaleZero, outside;
  stopsZero.stops = 0.0f;
  scaleZero.scale = 0;
  outside.exposure_max = -1.0f;
  for (const OrvFalloffParams &params : {stopsZero, scaleZero, outside}) {
    OrvFalloffCapabilityImpl impl(OrvScenePtr(), "", &params);
    OrvTestImage image(60, 40, 3, 500);
    ASSERT_TRUE(impl.applyFalloff(image.record) == orvNoError);
    EXPECT_EQ(image.at(0, 0, 0), 500);
    OrvCapabilityParameterPackPtr pack(new OrvCapabilityParameterPack("old"));
    ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
    EXPECT_TRUE(pack.isNull());
  }
  // A frame too small for the angle has a focal length of 0.
  OrvFalloffParams steep;
  steep.stops = 10.0f;
  OrvFalloffCapabilityImpl impl(OrvScenePtr(), "", &steep);
  OrvTestImage tiny(1, 1, 3, 500);
  EXPECT_EQ(orvInnermostMessage(impl.applyFalloff(tiny.record)), "The focal length of the correction is 0.");
  EXPECT_EQ(tiny.at(0, 0, 0), 500);
}

TEST(OrvFalloffCorrection, ExportsTheOperand) {
  OrvFalloffParams params;
  params.scale = 2000;
  OrvFalloffCapabilityImpl impl(OrvScenePtr(), "", &params);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "falloff");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  EXPECT_EQ(operand->getName(), "falloff");
  EXPECT_EQ(operand->getType(), 808);
  auto &falloff = static_cast<OrvFalloffOperand &>(*operand);
  EXPECT_EQ(falloff.scale, 2000);
  EXPECT_EQ(falloff.max, 4095);
  EXPECT_EQ(falloff.stops, 0.5f);
}

TEST(OrvFalloffScene, SourceTypeAndSingleUseWords) {
  const std::pair<std::int32_t, const char *> types[] = {{1, "NEGATIVE_35"}, {2, "NEGATIVE_APS"}, {3, "CHROME_35"},
                                                         {4, "CHROME_35"},   {5, "DIGITAL_CAMERA"}, {6, "SCANNED_PRINT"},
                                                         {7, "ARCHIVE"},     {0, "default"},      {8, "default"}};
  for (const auto &t : types) {
    OrvSceneContextPtr context(new OrvSceneContext());
    context->insert("sourceType", 4, &t.first, true);
    EXPECT_EQ(OrvFalloffCapabilityImpl::sourceTypeWord(context), t.second) << t.first;
  }
  EXPECT_EQ(OrvFalloffCapabilityImpl::sourceTypeWord(OrvSceneContextPtr(new OrvSceneContext())), "default");
  const std::pair<std::uint32_t, const char *> words[] = {
      {799999999u, "NO"}, {800000000u, "YES"}, {998999999u, "YES"}, {999000000u, "NO"}};
  for (const auto &w : words) {
    OrvSceneContextPtr context(new OrvSceneContext());
    std::vector<unsigned char> aid(1100, 0);
    std::memcpy(aid.data() + 668, &w.first, 4);
    context->insert("aid", 1100, aid.data(), true);
    EXPECT_EQ(OrvFalloffCapabilityImpl::singleUseWord(context), w.second) << w.first;
  }
  OrvSceneContextPtr flagged(new OrvSceneContext());
  const std::uint8_t one = 1;
  flagged->insert("isSingleUse", 1, &one, true);
  EXPECT_EQ(OrvFalloffCapabilityImpl::singleUseWord(flagged), "YES");
}

TEST_F(OrvFalloffCapabilityTest, EachSceneGetsItsFile) {
  ASSERT_TRUE(OrvFalloffCapability::initialize() == orvNoError);
  DroskSmartPtr<OrvFalloffCapability> falloff;
  ASSERT_TRUE(OrvFalloffCapability::acquire(scene(1, true), "falloff", falloff) == orvNoError);
  OrvFalloffParams params;
  falloff->getParams(params);
  EXPECT_EQ(params.stops, 1.0f);
  EXPECT_EQ(params.max, 3000);
  ASSERT_TRUE(OrvFalloffCapability::acquire(scene(2, false), "falloff", falloff) == orvNoError);
  falloff->getParams(params);
  EXPECT_EQ(params.stops, 0.5f);
  EXPECT_TRUE(falloff->getCapabilityFlag());

  const OrvErrorPtr missing = OrvFalloffCapability::acquire(scene(2, true), "falloff", falloff);
  EXPECT_EQ(orvInnermostMessage(missing), "FALLOFF dpi not found.");
  EXPECT_EQ(missing->getCode(), 8u);
}

TEST_F(OrvFalloffCapabilityTest, AnalysisAndPrintBlock) {
  ASSERT_TRUE(OrvFalloffCapability::initialize() == orvNoError);
  const OrvScenePtr frame = scene(2, false);
  DroskSmartPtr<OrvFalloffCapability> falloff;
  ASSERT_TRUE(OrvFalloffCapability::acquire(frame, "falloff", falloff) == orvNoError);
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  ASSERT_TRUE(falloff->analyze(context, 0.5f) == orvNoError);
  EXPECT_TRUE(falloff->isAnalysisComplete);
  std::ostringstream out;
  falloff->print(out);
  std::ostringstream limits;
  OrvFalloffParams params;
  limits << params.exposure_min << " to " << params.exposure_max;
  EXPECT_EQ(out.str(), "#Begin OrvFalloffCapability Version = 01.03\nOrvFalloffParams:\n  scale = 4095\n"
                       "  max   = 4095\n  stops = 0.5\n  exposure range = " +
                           limits.str() + "\n  exposure level = 0.5\n\n  runFalloff = 1\n\n#End OrvFalloffCapability\n");
}

TEST_F(OrvFalloffCapabilityTest, InstallationFailures) {
  write("falloff", "falloff-srcType-SUC-bad-NO.dpi", "stops = none\n");
  const std::string message = orvInnermostMessage(OrvFalloffCapability::initialize());
  EXPECT_NE(message.find("Error during OrvFalloffDPI::readAscii() for DPI"), std::string::npos) << message;
  orvInstallFolder().clear();
  EXPECT_EQ(orvInnermostMessage(OrvFalloffCapability::initialize()), "Can't find install directory.");
}

TEST_F(OrvFalloffCapabilityTest, TheShippedFolder) {
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "falloff";
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KORVEL_SHIPPED_FALLOFF_FOLDER, folder);
  ASSERT_TRUE(OrvFalloffCapability::initialize() == orvNoError);
  for (bool singleUse : {false, true}) {
    DroskSmartPtr<OrvFalloffCapability> falloff;
    ASSERT_TRUE(OrvFalloffCapability::acquire(scene(1, singleUse), "falloff", falloff) == orvNoError);
    EXPECT_TRUE(falloff->runFalloff());
    OrvTestImage image(600, 400, 3, 1000);
    ASSERT_TRUE(falloff->applyFalloff(image.record) == orvNoError);
    EXPECT_NEAR(image.at(599, 399, 1) - 1000, 308, 10);
  }
}

TEST(OrvFalloffOperand, PrintAndCopy) {
  OrvFalloffOperand operand(2000, 3000, 0.25f);
  std::ostringstream out;
  operand.print(out);
  EXPECT_EQ(out.str(), "OrvFalloffOperand\n  name  = falloff\n  type  = ORV_FALLOFF_OPERAND\n  scale = 2000\n"
                       "  max   = 3000\n  stops = 0.25\n");
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy) == orvNoError);
  OrvOperandPtr held(copy);
  auto &twin = static_cast<OrvFalloffOperand &>(*copy);
  EXPECT_EQ(twin.scale, 2000);
  EXPECT_EQ(twin.max, 3000);
  EXPECT_EQ(twin.stops, 0.25f);
  EXPECT_EQ(twin.getType(), 808);
}

TEST(OrvFalloffTags, CarryTheSettingsAndTheFacadesFlags) {
  OrvFalloffParams params;
  params.scale = 1234;
  params.stops = 0.75f;
  params.exposure_level = -0.5f;
  OrvFalloffCapability facade(OrvScenePtr(), "falloff", &params);
  facade.isExportEnabled = false;
  facade.isAnalysisComplete = true;
  auto &impl = *static_cast<OrvFalloffCapabilityImpl *>(facade.impl);
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(impl.packToBytes(size, block), 0);
  OrvFalloffCapability other(OrvScenePtr(), "falloff", nullptr);
  auto &back = *static_cast<OrvFalloffCapabilityImpl *>(other.impl);
  ASSERT_EQ(back.unpackFromBytes(block, size), 0);
  delete[] block;
  EXPECT_EQ(back.params.scale, 1234);
  EXPECT_EQ(back.params.stops, 0.75f);
  EXPECT_EQ(back.params.exposure_level, -0.5f);
  EXPECT_EQ(back.params.exposure_max, params.exposure_max);
  EXPECT_TRUE(other.isAnalysisEnabled);
  EXPECT_FALSE(other.isExportEnabled);
  EXPECT_TRUE(other.isAnalysisComplete);

  // Without a facade the flags of a fresh one are written.
  OrvFalloffCapabilityImpl alone(OrvScenePtr(), "", &params);
  ASSERT_EQ(alone.packToBytes(size, block), 0);
  OrvFalloffCapabilityImpl copy(OrvScenePtr(), "", &params);
  EXPECT_EQ(copy.unpackFromBytes(block, size), 0);
  delete[] block;
}

namespace orv_falloff_test {

// A tagged form with a tag the implementation does not know.
class StrangeTags : public OrvFalloffCapabilityImpl {
 public:
  StrangeTags() : OrvFalloffCapabilityImpl(OrvScenePtr(), "", &kDefaults) {}
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 1204);
    if (group == nullptr) return 0;
    const std::int32_t value = 5;
    const std::int32_t sum = putLong(packer, 101, &value) + putLong(packer, 999, &value);
    group->setByteCount(sum);
    return sum;
  }
  static const OrvFalloffParams kDefaults;
};
const OrvFalloffParams StrangeTags::kDefaults{};

}  // namespace orv_falloff_test

TEST(OrvFalloffTags, AnUnknownTagEndsTheReading) {
  StrangeTags strange;
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(strange.packToBytes(size, block), 0);
  OrvFalloffParams params;
  OrvFalloffCapabilityImpl reader(OrvScenePtr(), "", &params);
  EXPECT_EQ(reader.unpackFromBytes(block, size), -1);
  delete[] block;
}
