// The colour adjustment: the shifts of button presses with the single
// precision third and half-away rounding, the clamped offset tables, the
// file the mapping selects, and the facade's defaults, flags, getters and
// print.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvColorAdjustCapability.h"
#include "OrvLut.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_color_adjust_capability_test {

// Installs two parameter files and a mapping before each test, so that the expected steps are
// known: 25 and 75 by default, 40 and 90 for a scene whose sourceType is 5.
class OrvColorAdjustTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvColorAdjustTest() : OrvSceneOfOrderFixture("color") {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    // Only red is given here; green, blue and neutral come from the class defaults of 25, 25 and
    // 75.
    install("color-default.dpi", "key = color-default.dpi\nredButtonValue = 25\n");
    // The shared step sets all three colours to 40, which makes this file easy to tell from the
    // default one.
    install("color-bright.dpi", "key = color-bright.dpi\ncolorButtonValue = 40\nneutralButtonValue = 90\n");
    install("color.map", "key = color.map\nmapping\nsourceType i32\n5 color-bright.dpi\nany color-default.dpi\n");
    const OrvErrorPtr error = OrvColorAdjustCapability::initialize();
    ASSERT_TRUE(error == orvNoError) << messageOf(error);
  }
  // An empty cache in place of the fixture's, for a second installation.
  void freshCache() {
    // The member and orvEngineCache are both set to the new object, so neither is left pointing at
    // the deleted one.
    delete cache;
    cache = new OrvCache(1 << 22, (dir / "cache").string());
    orvEngineCache = cache;
  }
  // Exports the table and checks its name, type and shape. A mismatch gives an empty vector, which
  // the caller's size check then reports as a failure.
  std::vector<std::int16_t> exported(OrvColorAdjustCapabilityImpl &impl) {
    OrvCapabilityParameterPackPtr pack;
    EXPECT_TRUE(impl.exportPack(pack) == orvNoError);
    if (!pack || pack->getName() != "color" || pack->getNumberOfOperands() != 1) return {};
    OrvOperandPtr operand;
    if (pack->getNthOperand(0, operand) != orvNoError) return {};
    // The cast gives null if the operand is not a table of 16-bit values, and the next test
    // catches that.
    auto *table = dynamic_cast<OrvLut<std::int16_t> *>(operand.get());
    if (table == nullptr || table->getType() != 806 || table->getName() != "color" || table->rows != 4096 ||
        table->columns != 3)
      return {};
    std::vector<std::int16_t> values(3 * 4096);
    table->copyData(values.data());
    return values;
  }
};

TEST_F(OrvColorAdjustTest, PressesMoveTheirChannelAndTheOthersByThirds) {
  // The steps of 1 are replaced by the selected file's 25 and 75, so the expected shifts below are
  // counted in those.
  OrvColorAdjustCapabilityImpl impl(frame, "color", 1, 1, 1, 1);
  ASSERT_TRUE(impl.getError() == orvNoError) << messageOf(impl.getError());
  // One red press gives 16.67 and -8.33, hence 17, -8 and -8. Three green presses give 2 x 3 x 25
  // / 3 = 50 for green and -25 for the others. Input values are added unscaled: 75 - 200 is -125.
  const struct {
    float rgb[3], neutral;
    std::int16_t input[3];
    std::int16_t shifts[3];
  } cases[] = {
      {{0, 0, 0}, 0, {3, -4, 5}, {3, -4, 5}},
      {{1, 0, 0}, 0, {0, 0, 0}, {17, -8, -8}},
      {{0, 0, 0}, 1, {0, 0, 0}, {75, 75, 75}},
      {{0, 0, 0}, 1, {10, -200, 0}, {85, -125, 75}},
      {{0, 3, 0}, 0, {0, 0, 0}, {-25, 50, -25}},
  };
  // One object serves all the cases, which works because the setters replace the earlier values
  // instead of adding to them.
  for (const auto &c : cases) {
    impl.setRgbButtons(c.rgb[0], c.rgb[1], c.rgb[2]);
    impl.setNeutralButtons(c.neutral);
    impl.setInputValues(c.input[0], c.input[1], c.input[2]);
    std::int16_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(impl.getColorShifts(red, green, blue) == orvNoError);
    EXPECT_EQ(red, c.shifts[0]);
    EXPECT_EQ(green, c.shifts[1]);
    EXPECT_EQ(blue, c.shifts[2]);
  }
  impl.reset();
  // Starting from 1 shows that the call really writes zeros; the OR below is 0 only if all three
  // are.
  std::int16_t red = 1, green = 1, blue = 1;
  impl.getColorShifts(red, green, blue);
  EXPECT_EQ(red | green | blue, 0);
}

TEST_F(OrvColorAdjustTest, HalvesRoundAwayFromZero) {
  OrvColorAdjustCapabilityImpl impl(frame, "color", 1, 1, 1, 1);
  // Neutral step 0.5: one press is +0.5, minus one press -0.5.
  impl.neutralButtonValue = 0.5f;
  // A step of 0.5 is exact in binary, so these sums are true halves: 3 presses make 1.5 and round
  // to 2, -3 presses make -1.5 and round to -2.
  const struct {
    float presses;
    std::int16_t shift;
  } cases[] = {{1, 1}, {-1, -1}, {3, 2}, {-3, -2}};
  for (const auto &c : cases) {
    impl.setNeutralButtons(c.presses);
    std::int16_t red = 0, green = 0, blue = 0;
    impl.getColorShifts(red, green, blue);
    EXPECT_EQ(red, c.shift) << c.presses;
  }
}

TEST_F(OrvColorAdjustTest, ShiftsMakeClampedTables) {
  OrvColorAdjustCapabilityImpl impl(frame, "color", 1, 1, 1, 1);
  // The first two shifts clamp only at one end of the table; the last two push every entry to 4095
  // or to 0.
  const std::int16_t shifts[] = {100, -100, 5000, -5000};
  for (const std::int16_t shift : shifts) {
    // With no presses the shift equals the input, and only red has one.
    impl.setInputValues(shift, 0, 0);
    const std::vector<std::int16_t> tables = exported(impl);
    ASSERT_EQ(tables.size(), 3u * 4096);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(tables[i], std::min(4095, std::max(0, i + shift))) << shift << " " << i;
    // The green band starts at 4096 and must still map each index to itself.
    EXPECT_EQ(tables[4096 + 17], 17);
  }
}

TEST_F(OrvColorAdjustTest, TheMappingChoosesTheStepsOfTheScene) {
  // The scene has no sourceType of 5 yet, so the mapping's "any" rule picks the default file.
  OrvColorAdjustCapabilityImpl plain(frame, "color", 1, 1, 1, 1);
  EXPECT_FLOAT_EQ(plain.redButtonValue, 25.0f);
  EXPECT_FLOAT_EQ(plain.neutralButtonValue, 75.0f);
  const std::int32_t digital = 5;
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  // The value is passed as 4 raw bytes, in line with the i32 that the mapping declares for
  // sourceType.
  context->insert("sourceType", 4, &digital, true);
  // The object takes up the changed context only when analyze selects a file again.
  ASSERT_TRUE(plain.analyze(frame) == orvNoError);
  EXPECT_FLOAT_EQ(plain.blueButtonValue, 40.0f);
  EXPECT_FLOAT_EQ(plain.neutralButtonValue, 90.0f);
  const OrvScenePtr orphan(new OrvScene(9, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  // The order check fails before a file is selected, so the steps given to the constructor
  // survive, as the green step of 2 shows.
  const OrvColorAdjustCapabilityImpl lost(orphan, "color", 1, 2, 3, 4);
  EXPECT_EQ(messageOf(lost.getError()),
            "Function: OrvColorAdjustCapabilityImpl::OrvColorAdjustCapabilityImpl: Scene does not belong to an order.");
  EXPECT_FLOAT_EQ(lost.greenButtonValue, 2.0f);
}

TEST_F(OrvColorAdjustTest, TheFacadeStartsDisabledFromTheDefaults) {
  OrvColorAdjustCapabilityPtr facade, again;
  const OrvErrorPtr acquired = OrvColorAdjustCapability::acquire(frame, "color", facade);
  ASSERT_TRUE(acquired == orvNoError) << messageOf(acquired);
  // A second acquire for the same scene and name must hand back the same facade.
  ASSERT_TRUE(OrvColorAdjustCapability::acquire(frame, "color", again) == orvNoError);
  EXPECT_EQ(facade.get(), again.get());
  EXPECT_FALSE(facade->isAnalysisEnabled || facade->isExportEnabled || facade->isAnalysisComplete);
  EXPECT_TRUE(facade->getCapabilityFlag());
  float colour = 0, neutral = 0;
  ASSERT_TRUE(facade->getButtonValues(colour, neutral) == orvNoError);
  EXPECT_FLOAT_EQ(colour, 25.0f);
  EXPECT_FLOAT_EQ(neutral, 75.0f);
  ASSERT_TRUE(facade->analyze(frame) == orvNoError);
  EXPECT_TRUE(facade->isAnalysisComplete);
  // Setting the inputs to what they already are keeps the finished analysis; a real change, the 7
  // below, discards it.
  EXPECT_TRUE(facade->setInputValues(0, 0, 0) == orvNoError);
  EXPECT_TRUE(facade->isAnalysisComplete);
  EXPECT_TRUE(facade->setInputValues(0, 7, 0) == orvNoError);
  EXPECT_FALSE(facade->isAnalysisComplete);
  std::ostringstream dump;
  facade->print(dump);
  EXPECT_EQ(dump.str(),
            "#Begin OrvColorAdjustCapability Version = 04.00\n  redButtonValue = 25\n  greenButtonValue = 25\n"
            "  blueButtonValue = 25\n  neutralButtonValue = 75\n  rgbButtons = { 0, 0, 0 }\n  neutralButtons = 0\n"
            "  inputValues = { 0, 7, 0 }\n\n#End OrvColorAdjustCapability\n");
  ASSERT_TRUE(facade->resetAdjustments() == orvNoError);
  // The green input of 7 set above would show up here if resetAdjustments had left it in place.
  std::int16_t red = 1, green = 1, blue = 1;
  facade->getColorShifts(red, green, blue);
  EXPECT_EQ(red | green | blue, 0);
}

TEST_F(OrvColorAdjustTest, UnequalColourStepsHaveNoCommonValue) {
  OrvColorAdjustCapability facade(frame, "color", 25, 30, 25, 75);
  // The constructor's 30 was replaced by the selected file's 25, so the unequal step is set on the
  // implementation directly.
  facade.body()->greenButtonValue = 30;
  // The -3 is a marker: the failing call must leave colour as it was, yet still deliver the
  // neutral step.
  float colour = -3, neutral = 0;
  const OrvErrorPtr error = facade.getButtonValues(colour, neutral);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_EQ(messageOf(error),
            "Function: OrvColorAdjustCapability::getButtonValues: Red, green, and blue button values are not equal.");
  EXPECT_FLOAT_EQ(neutral, 75.0f);
  EXPECT_FLOAT_EQ(colour, -3.0f);
}

TEST_F(OrvColorAdjustTest, TheShippedMappingServesAnEmptyContext) {
  const std::filesystem::path shipped = std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "color";
  const std::filesystem::path folder = dir / "install" / "dataPathItems" / "shipped";
  std::filesystem::create_directories(folder);
  for (const auto &entry : std::filesystem::directory_iterator(shipped))
    if (entry.path().extension() != ".md") std::filesystem::copy(entry.path(), folder);
  // The test folder's keys are in the fixture's cache.
  freshCache();
  const OrvErrorPtr error = OrvColorAdjustCapabilityImpl::initialize(folder.string());
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // Steps of 1 differ from the expected 25, so the check passes only if a file was selected.
  const OrvColorAdjustCapabilityImpl impl(frame, "color", 1, 1, 1, 1);
  EXPECT_TRUE(impl.getError() == orvNoError);
  EXPECT_FLOAT_EQ(impl.redButtonValue, 25.0f);
}

}  // namespace orv_color_adjust_capability_test
