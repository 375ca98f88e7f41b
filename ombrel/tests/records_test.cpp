// The five operations' record checks and status codes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ombrel_api.h"
#include "ombrel_engine.h"
#include "ombrel_frames.h"

namespace ombrel {
namespace {

using testing::dynamic_record;
using testing::static_record;

using testing::EnginePtr;

TEST(OmbrelRecords, VersionIs34) { EXPECT_EQ(version(), 34); }

// One call of begin and whether it must give an engine. The name becomes part of the test's name,
// so it takes only letters, digits and underscores and must differ from row to row.
struct StaticCase {
  const char *name;
  uint32_t interface_version;
  OmbrelInfoStaticTag info;
  bool accepted;
};

class StaticRecordTest : public ::testing::TestWithParam<StaticCase> {};

TEST_P(StaticRecordTest, BeginGivesAnEngineOnlyForValidRecords) {
  const StaticCase &c = GetParam();
  EnginePtr engine(begin(c.interface_version, c.info));
  EXPECT_EQ(engine != nullptr, c.accepted);
  // EXPECT_EQ does not stop the test, so this guard keeps a rejected record's null engine from
  // being read.
  if (engine) {
    EXPECT_EQ(engine->staticInfo.bitDepth, c.info.bitDepth);
  }
}

// The eight words run: size, two fixed words, bit depth, another fixed word, three reserved ones.
// Each rejected row differs from "fourteen_bits" in one value, so a failing row points at one
// check.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticRecordTest,
    ::testing::Values(
        StaticCase{"fourteen_bits", 101, {32, 2, 1, 14, 2, 0, 0, 0}, true},
        StaticCase{"twelve_bits", 101, {32, 2, 1, 12, 2, 0, 0, 0}, true},
        StaticCase{"any_positive_size", 101, {1, 2, 1, 14, 2, 0, 0, 0}, true},
        StaticCase{"version_100", 100, {32, 2, 1, 14, 2, 0, 0, 0}, false},
        StaticCase{"thirteen_bits", 101, {32, 2, 1, 13, 2, 0, 0, 0}, false},
        StaticCase{"reserved6_set", 101, {32, 2, 1, 14, 2, 0, 1, 0}, false},
        StaticCase{"reserved5_set", 101, {32, 2, 1, 14, 2, 1, 0, 0}, false},
        StaticCase{"reserved7_set", 101, {32, 2, 1, 14, 2, 0, 0, 1}, false},
        StaticCase{"size_zero", 101, {0, 2, 1, 14, 2, 0, 0, 0}, false},
        StaticCase{"word1_not_2", 101, {32, 3, 1, 14, 2, 0, 0, 0}, false},
        StaticCase{"word2_not_1", 101, {32, 2, 0, 14, 2, 0, 0, 0}, false},
        StaticCase{"word4_not_2", 101, {32, 2, 1, 14, 1, 0, 0, 0}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The status is expected from both process and defect_count. It is written as a number, so a
// renumbered status code fails here.
struct DynamicCase {
  const char *name;
  OmbrelInfoDynamicTag info;
  int32_t status;
};

class DynamicRecordTest : public ::testing::TestWithParam<DynamicCase> {};

// A 20 × 16 frame: rows 0..15, columns 0..19.
TEST_P(DynamicRecordTest, ProcessAndCountApplyTheSameRules) {
  const DynamicCase &c = GetParam();
  EnginePtr engine(begin(101, static_record()));
  ASSERT_NE(engine, nullptr);
  testing::Frame frame({20, 16});
  std::vector<uint16_t> before = frame.samples();
  EXPECT_EQ(process(engine.get(), c.info, frame.planes()), c.status);
  // Starting values other than 0, so that zeros after a rejected record show that defect_count
  // wrote them.
  uint32_t total = 7, defects = 7;
  EXPECT_EQ(defect_count(engine.get(), c.info, frame.planes(), &total, &defects), c.status);
  if (c.status != kStatusOk) {
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(defects, 0u);
    EXPECT_EQ(frame.samples(), before) << "a rejected record leaves the frame alone";
  } else {
    // The region covers columns 2 to 17 and rows 3 to 14, 16 × 12 = 192 samples, yet the total
    // stays 320.
    EXPECT_EQ(total, 20u * 16u) << "the total is the frame's, also for a region";
  }
}

// Returns a copy with one 32-bit word replaced, so calls can be nested and the constants stay as
// they are. Word 9, for example, is bytes 36 to 39. The index is not checked and must lie inside
// the record.
OmbrelInfoDynamicTag with_word(OmbrelInfoDynamicTag info, int word, int32_t value) {
  std::memcpy(reinterpret_cast<char *>(&info) + 4 * word, &value, sizeof value);
  return info;
}

const OmbrelInfoDynamicTag kFrame = dynamic_record(20, 16);
const OmbrelInfoDynamicTag kRegion = testing::region_record(20, 16, 2, 3, 17, 14);

// Region edges are inclusive: with a width of 20 the last column is 19, so a right edge of 20 is
// refused. Left must still be less than right, so 17 and 17 fail although they would span one
// column. Without the flag in word 6 the same right edge of 20 passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DynamicRecordTest,
    ::testing::Values(
        DynamicCase{"whole_frame", kFrame, 0},
        DynamicCase{"switch_word_1", with_word(kFrame, 5, 1), 0},
        DynamicCase{"switch_word_2", with_word(kFrame, 5, 2), -5},
        DynamicCase{"size_zero", with_word(kFrame, 0, 0), -5},
        DynamicCase{"reserved_1", with_word(kFrame, 11, 1), -5},
        DynamicCase{"planes_zero", with_word(kFrame, 1, 0), -5},
        DynamicCase{"width_zero", with_word(kFrame, 2, 0), -5},
        DynamicCase{"height_negative", with_word(kFrame, 3, -16), -5},
        DynamicCase{"any_free_word", with_word(kFrame, 4, -123456), 0},
        DynamicCase{"region", kRegion, 0},
        DynamicCase{"region_left_equals_right", with_word(kRegion, 7, 17), -5},
        DynamicCase{"region_right_equals_width", with_word(kRegion, 9, 20), -5},
        DynamicCase{"region_bottom_equals_height", with_word(kRegion, 10, 16), -5},
        DynamicCase{"region_top_equals_bottom", with_word(kRegion, 8, 14), -5},
        DynamicCase{"region_left_negative", with_word(kRegion, 7, -1), -5},
        DynamicCase{"region_words_ignored_without_flag",
                    with_word(with_word(kRegion, 6, 0), 9, 20), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OmbrelRecords, NullEngineGivesMinus4AndZeroOutputs) {
  testing::Frame frame({20, 16});
  // The record and the frame are valid, so the null engine is the only reason for the status.
  EXPECT_EQ(process(nullptr, kFrame, frame.planes()), kStatusNullEngine);
  EXPECT_EQ(end(nullptr), kStatusNullEngine);
  uint32_t total = 99, defects = 99;
  EXPECT_EQ(defect_count(nullptr, kFrame, frame.planes(), &total, &defects), kStatusNullEngine);
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(defects, 0u);
}

TEST(OmbrelRecords, EndDestroysAValidEngine) {
  // A raw pointer, because end itself destroys the engine; an owning one would release it a second
  // time.
  OmbrelEngine *engine = begin(101, static_record());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(end(engine), kStatusOk);
}

TEST(OmbrelRecords, WholeFrameCopyGetsTheFrameAsRegion) {
  EnginePtr engine(begin(101, static_record()));
  // The flag is cleared but the region words stay filled (5, 3, 17, 14). prepareFrame must replace
  // them with 0, 0, 19, 15, so that code reading the engine's copy need not look at the flag.
  const OmbrelInfoDynamicTag info = with_word(with_word(kRegion, 6, 0), 7, 5);
  ASSERT_EQ(engine->prepareFrame(info), kStatusOk);
  EXPECT_EQ(engine->dynamicInfo.regionLeft, 0);
  EXPECT_EQ(engine->dynamicInfo.regionTop, 0);
  EXPECT_EQ(engine->dynamicInfo.regionRight, 19);
  EXPECT_EQ(engine->dynamicInfo.regionBottom, 15);
  EXPECT_EQ(engine->dynamicInfo.freeWord, 300);
}

TEST(OmbrelRecords, RejectedRecordKeepsTheLastValidCopy) {
  EnginePtr engine(begin(101, static_record()));
  ASSERT_EQ(engine->prepareFrame(kRegion), kStatusOk);
  // The record has to be checked before it is stored: the width of 0 must not replace the 20 of
  // the first call.
  EXPECT_EQ(engine->prepareFrame(with_word(kFrame, 2, 0)), kStatusBadRecord);
  EXPECT_EQ(engine->dynamicInfo.width, 20);
  EXPECT_EQ(engine->dynamicInfo.regionFlag, 1);
  EXPECT_EQ(engine->dynamicInfo.regionLeft, 2);
}

TEST(OmbrelRecords, DefectCountNeedsFixedWord1Of2) {
  EnginePtr engine(begin(101, static_record()));
  // Changed in the engine's own copy after begin, since begin refuses a record with 3 in this
  // place. defect_count therefore has to check the word itself at each call.
  engine->staticInfo.fixedWord1 = 3;
  testing::Frame frame({20, 16});
  uint32_t total = 1, defects = 1;
  EXPECT_EQ(defect_count(engine.get(), kFrame, frame.planes(), &total, &defects),
            kStatusBadRecord);
  EXPECT_EQ(total, 0u);
}

}  // namespace
}  // namespace ombrel
