// The defect count: the correction's test applied to every sample, without
// changing the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ombrel_api.h"
#include "ombrel_engine.h"
#include "ombrel_frames.h"

namespace ombrel {
namespace {

using testing::Frame;
using testing::FrameSpec;

using testing::EnginePtr;

FrameSpec dusty(int32_t width, int32_t height) {
  FrameSpec spec{width, height, 14, 0.1};
  spec.marks = {{30, 20, 2, 0.4}, {100, 60, 3, 0.5}, {200, 100, 0, 0.3}, {5, 5, 1, 0.6}};
  return spec;
}

TEST(OmbrelCount, CountsTheMarkedSamplesAndLeavesTheFrameAlone) {
  Frame frame(dusty(256, 128));
  const std::vector<uint16_t> before = frame.samples();
  EnginePtr engine(begin(101, testing::static_record()));
  uint32_t total = 0, defects = 0;
  ASSERT_EQ(defect_count(engine.get(), testing::dynamic_record(256, 128), frame.planes(), &total,
                         &defects),
            kStatusOk);
  EXPECT_EQ(total, 256u * 128u);
  EXPECT_EQ(defects, static_cast<uint32_t>(frame.marked_count()));
  EXPECT_EQ(frame.samples(), before);
}

TEST(OmbrelCount, RegionCountsItsOwnSamplesAndReportsTheFramesTotal) {
  // Dust inside an 8-row, 10-column region and all around it: only the
  // region's samples are tested.
  FrameSpec spec(256, 128);
  spec.marks = {{152, 42, 0, 0.4}, {157, 45, 0, 0.4}, {159, 47, 0, 0.5}};
  for (int32_t x = 140; x < 170; x += 2) {
    spec.marks.push_back({x, 38, 0, 0.4});
    spec.marks.push_back({x, 49, 0, 0.4});
  }
  spec.marks.push_back({148, 44, 0, 0.4});
  spec.marks.push_back({161, 44, 0, 0.4});
  Frame frame(spec);
  EnginePtr engine(begin(101, testing::static_record()));
  uint32_t total = 0, defects = 0;
  ASSERT_EQ(defect_count(engine.get(), testing::region_record(256, 128, 150, 40, 159, 47),
                         frame.planes(), &total, &defects),
            kStatusOk);
  EXPECT_EQ(total, 256u * 128u);
  EXPECT_EQ(engine->sampleCount, 256u * 128u);
  EXPECT_EQ(defects, 3u);
  ASSERT_EQ(defect_count(engine.get(), testing::dynamic_record(256, 128), frame.planes(), &total,
                         &defects),
            kStatusOk);
  EXPECT_EQ(defects, static_cast<uint32_t>(frame.marked_count()));
}

// The count after a correction measures the corrected frame afresh.
TEST(OmbrelCount, CorrectedFrameCountsNoDefects) {
  Frame frame(dusty(256, 128));
  EnginePtr engine(begin(101, testing::static_record()));
  const OmbrelInfoDynamicTag info = testing::dynamic_record(256, 128);
  uint32_t total = 0, defects = 0;
  ASSERT_EQ(defect_count(engine.get(), info, frame.planes(), &total, &defects), 0);
  ASSERT_GT(defects, 0u);
  ASSERT_EQ(process(engine.get(), info, frame.planes()), 0);
  ASSERT_EQ(defect_count(engine.get(), info, frame.planes(), &total, &defects), 0);
  EXPECT_EQ(defects, 0u);
}

// A deficit equal to T does not count. With the crosstalk at 0 the deficit of
// an infrared sample of 0 is the clear level itself, so a clear level of
// exactly T puts it at the threshold, and the next float above T beyond it.
TEST(OmbrelCount, DeficitEqualToTheThresholdDoesNotCount) {
  EnginePtr engine(begin(101, testing::static_record()));
  const float threshold = engine->defectThreshold(0.0f, 14);
  std::vector<uint16_t> planes(4 * 16, 5000);
  planes[3 * 16 + 5] = 0;
  engine->crosstalk = 0.0f;
  engine->clearLevel = threshold;
  engine->countDefects(planes.data(), 4, 4);
  EXPECT_EQ(engine->defectCount, 0u);
  EXPECT_EQ(engine->sampleCount, 16u);
  engine->clearLevel = std::nextafter(threshold, 1000.0f);
  engine->countDefects(planes.data(), 4, 4);
  EXPECT_EQ(engine->defectCount, 1u);
}

}  // namespace
}  // namespace ombrel
