// The engine's tables and per-frame parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ombrel_api.h"
#include "ombrel_engine.h"
#include "ombrel_frames.h"
#include "ombrel_math.h"

namespace ombrel {
namespace {

using testing::EnginePtr;

using testing::make_engine;

TEST(OmbrelMath, DecimalLogAndPowerAgreeWithTheSystemLibrary) {
  // The tolerance is relative, a few units in the last place of a double. At x = 1 the logarithm
  // is 0 and so is the tolerance, which makes that comparison exact.
  for (double x : {1.0, 2.0, 3.0, 10.0, 1000.0, 4096.0, 16384.0, 12345.678, 1.1646, 1.02}) {
    EXPECT_NEAR(decimal_log(x), std::log10(x), 1e-15 * std::fabs(std::log10(x))) << x;
  }
  for (double y : {0.0, 0.065855, 0.5, 1.0, 2.7, 4.2, -1.5}) {
    EXPECT_NEAR(decimal_power(y), std::pow(10.0, y), 1e-15 * std::pow(10.0, y)) << y;
  }
  EXPECT_EQ(decimal_log(1.0), 0.0);
  EXPECT_EQ(decimal_power(0.0), 1.0);
}

// Expected values for one bit depth, where top is M, the highest code. They fit M · log2(1 + v) /
// bits: at v = 1 that is 4095 / 12 = 341.25 or 16383 / 14 = 1170.21, and at v = M it is M, within
// float rounding.
struct DepthCase {
  int32_t bitDepth;
  int32_t top;
  float log1;
  float logTop;
  int64_t high[3];
};

class DepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DepthTest, LogAndExpTablesHoldTheirCheckValues) {
  const DepthCase &c = GetParam();
  EnginePtr engine = make_engine(c.bitDepth);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->topCode, static_cast<float>(c.top));
  EXPECT_EQ(engine->logTable[0], 0.0f);
  EXPECT_NEAR(engine->logTable[1], c.log1, 0.01f);
  EXPECT_EQ(engine->logTable[c.top], c.logTop);
  EXPECT_EQ(engine->logTable[c.top + 1], 0.0f) << "entries above M stay unfilled";
  // Here 16 stands for 1.0, and the values fit steps of 256 log codes: at 12 bits one step is a
  // factor of about 1.68, giving 16, 27, 45 after rounding.
  for (int h = 0; h < 3; ++h) EXPECT_EQ(engine->expHighTable[h], c.high[h]) << h;
  // 16 entries of 256 codes span the 4096 codes of 12 bits, and 64 span the 16384 of 14 bits.
  const int high_limit = c.bitDepth == 12 ? 16 : 64;
  EXPECT_GT(engine->expHighTable[high_limit - 1], 0);
  EXPECT_EQ(engine->expHighTable[high_limit], 0);
  EXPECT_EQ(engine->expLowTable[0], 65536);
  // The table must rise strictly, or two samples would share a log code and could not be told
  // apart on the way back. ASSERT stops at the first break instead of reporting thousands.
  for (int v = 1; v <= c.top; ++v) ASSERT_GT(engine->logTable[v], engine->logTable[v - 1]) << v;
}

TEST_P(DepthTest, LogToSampleInvertsTheLogTable) {
  const DepthCase &c = GetParam();
  EnginePtr engine = make_engine(c.bitDepth);
  EXPECT_EQ(engine->logToSample(0.0f), 0);
  for (float x : {-1.49f, -0.5f, 0.0f, 0.25f, 0.49f}) EXPECT_EQ(engine->logToSample(x), 0) << x;
  // Results stop at M − 1, never M.
  EXPECT_EQ(engine->logToSample(static_cast<float>(c.top)), c.top - 1);
  EXPECT_EQ(engine->logToSample(static_cast<float>(c.top) * 3.0f), c.top - 1);
  // Every ordered comparison with NaN is false, so this result depends on how the upper limit is
  // written; turning the comparison round can change it.
  EXPECT_EQ(engine->logToSample(NAN), c.top - 1);
  EXPECT_EQ(engine->logToSample(-1.0e9f), 0) << "codes far below 0 stay at 0";
  // Low codes come back within a few codes, higher ones within a fraction
  // of a percent: the high table keeps only four fractional bits.
  for (int v = 0; v < c.top; v += 7) {
    const int back = engine->logToSample(engine->logTable[v]);
    // The allowance grows with the sample: 3 codes at 0, 17 at 7000.
    EXPECT_NEAR(back, v, 3 + v * 0.002) << v;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DepthTest,
                         ::testing::Values(DepthCase{12, 4095, 341.25f, 4094.9998f, {16, 27, 45}},
                                           DepthCase{14, 16383, 1170.21f, 16383.0f, {16, 19, 22}}),
                         [](const auto &info) {
                           return "bits" + std::to_string(info.param.bitDepth);
                         });

TEST(OmbrelTables, ThresholdSwitchesAboveCrosstalk0035) {
  EnginePtr engine = make_engine(14);
  // The two limits treat 0.035 differently: the threshold still takes its lower branch there,
  // while strongCrosstalk already answers 1. The bit depth is an argument, so this 14-bit engine
  // also answers for 12, and gives 0 for 13.
  EXPECT_NEAR(engine->defectThreshold(0.035f, 14), 33.43f, 0.01f);
  EXPECT_NEAR(engine->defectThreshold(0.0351f, 14), 257.25f, 0.01f);
  EXPECT_NEAR(engine->defectThreshold(0.2f, 12), 75.02f, 0.01f);
  EXPECT_NEAR(engine->defectThreshold(0.0f, 12), 9.749f, 0.001f);
  EXPECT_EQ(engine->defectThreshold(0.2f, 13), 0.0f);
  EXPECT_EQ(engine->strongCrosstalk(0.035f), 1.0f);
  EXPECT_EQ(engine->strongCrosstalk(0.0349f), 0.0f);
  EXPECT_EQ(engine->effectiveCrosstalk(0.3f), 0.3f);
}

TEST(OmbrelTables, SamplingStepAndMinimumInfrared) {
  EnginePtr engine = make_engine(14);
  EXPECT_EQ(engine->samplingStep(999999), 1);
  EXPECT_EQ(engine->samplingStep(1000000), 4);
  EXPECT_EQ(engine->minimumInfraredSample(), 0.007335f);
}

// The count of leading entries that hold 2.3 instead of 1.3: indices 0 to 8 at 12 bits, 0 to 35 at
// 14, four times as many for four times the codes.
struct FactorCase {
  int32_t bitDepth;
  int32_t boosted;
};

class FactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(FactorTest, FactorTablesByWholeDeficit) {
  const FactorCase &c = GetParam();
  EnginePtr engine = make_engine(c.bitDepth);
  const int32_t top = top_sample_for(c.bitDepth);
  for (int32_t i = 0; i < top; ++i) {
    ASSERT_EQ(engine->weakFactorTable[i], i < c.boosted ? 2.3f : 1.3f) << i;
    ASSERT_EQ(engine->strongFactorTable[i], 0.8f) << i;
  }
  EXPECT_EQ(engine->weakFactorTable[top], 0.0f) << "entry M is not filled";
}

INSTANTIATE_TEST_SUITE_P(Depths, FactorTest,
                         ::testing::Values(FactorCase{12, 9}, FactorCase{14, 36}));

TEST(OmbrelTables, WeightLineFallsFrom99To606PercentTransmission) {
  for (int32_t bits : {12, 14}) {
    EnginePtr engine = make_engine(bits);
    // Sets the slope and offset read below, so it has to come first.
    engine->fitWeightLine();
    const int32_t top = top_sample_for(bits);
    const float a = engine->weightSlope, b = engine->weightOffset;
    // Distances are measured down from the top of the log table. The cast truncates: at 12 bits
    // 0.606 · 4095 = 2481.57 reads entry 2481, a distance of 246.6. With 4.95 for 99 percent the
    // slope is about −1 / 241.65.
    const float one_at = engine->logTable[top] - engine->logTable[static_cast<int>(top * 0.99)];
    const float zero_at = engine->logTable[top] - engine->logTable[static_cast<int>(top * 0.606)];
    EXPECT_NEAR(b + a * one_at, 1.0f, 1e-5f) << bits;
    EXPECT_NEAR(b + a * zero_at, 0.0f, 1e-5f) << bits;
    EXPECT_NEAR(one_at, bits == 12 ? 4.95f : 16.98f, 0.01f);
    EXPECT_NEAR(zero_at, bits == 12 ? 246.6f : 845.6f, 0.1f);
  }
}

TEST(OmbrelTables, BaseEngineGivesNeutralParameters) {
  // Adds nothing, so the calls below show the base's own behaviour. It accepts the all-zero record
  // that begin refuses, and keeps a step of 1 at 5000000, where the full engine already gives 4
  // from 1000000.
  struct Neutral : OmbrelEngineBase {};
  std::unique_ptr<Neutral> base(new Neutral());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->initialise(testing::static_record(12)), 0);
  EXPECT_EQ(base->checkStaticInfo({0, 0, 0, 0, 0, 0, 0, 0}), 0);
  EXPECT_EQ(base->minimumInfraredSample(), 0.0f);
  EXPECT_EQ(base->samplingStep(5000000), 1);
  EXPECT_EQ(base->defectThreshold(0.3f, 14), 0.0f);
  EXPECT_EQ(base->strongCrosstalk(0.5f), 0.0f);
  EXPECT_EQ(base->strongCrosstalk(1.0f), 1.0f);
  // 4094 is M − 1 at 12 bits, the last index in use.
  EXPECT_EQ(base->weakFactorTable[4094], 1.0f);
  EXPECT_EQ(base->strongFactorTable[0], 1.0f);
}

}  // namespace
}  // namespace ombrel
