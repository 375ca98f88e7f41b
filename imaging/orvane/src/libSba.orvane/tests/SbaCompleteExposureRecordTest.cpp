// The exposure record's assembly from program outputs, counts and settings.
#include <gtest/gtest.h>

#include <vector>

#include "SbaCompleteExposureRecord.h"

namespace sba_complete_exposure_record_test {

// Fills an exposure record once in the constructor and lets the tests read the result. Each input
// carries numbers that betray its source: outputs count up from 1000, settings count down from -1,
// and two frame statistics hold 77 and 55. One test checks the fixed fields, and the parameterized
// one checks the predictor list for several output counts.
struct Assembly {
  SbaExposureRecord record{};
  SbaFrameStats stats{};
  SbaPcodeParams params{};
  std::vector<std::int32_t> outputs;
  const std::int32_t aim[6] = {100, 200, 300, 346, 0, 141};
  const std::int32_t framePoint[3] = {9, -12, 13};

  explicit Assembly(std::int32_t n) : outputs(n) {
    for (std::int32_t i = 0; i < n; ++i) outputs[i] = 1000 + i;
    for (std::int32_t i = 0; i < 45; ++i) params.value[i] = static_cast<std::int16_t>(-i - 1);
    stats.shorts[11] = 77;
    stats.shorts[13] = 55;
    record.tsxd[0] = 516;
    // A non-zero filler, so the zeros expected behind the last predictor must have been written by
    // the assembly.
    for (std::int16_t &p : record.pred) p = 31111;
    SbaCompleteExposureRecord(n, outputs.data(), framePoint, aim, &stats, &params, 0, &record);
  }
};

TEST(SbaCompleteExposureRecord, FillsTheFixedFields) {
  const Assembly a(31);
  const SbaExposureRecord &x = a.record;
  EXPECT_EQ(x.framefpo[0], 1022);
  // Element 0 is output 22, not the 9 in framePoint; the other two elements do come from
  // framePoint.
  EXPECT_EQ(x.framefpo[1], -12);
  EXPECT_EQ(x.framefpo[2], 13);
  // Output 0 plus aim 0: 1000 + 100.
  EXPECT_EQ(x.ave_den[0], 1100);
  EXPECT_EQ(x.ave_den[2], 1302);
  EXPECT_EQ(x.ave_den[3], (1003 + 346) * 100000 / 173205 + 1) << "778.9 rounds to 779";
  EXPECT_EQ(x.min_den[1], 1205);
  EXPECT_EQ(x.max_den[0], 1108);
  EXPECT_EQ(x.edgeave[2], 1327);
  EXPECT_EQ(x.efreq, 1024);
  EXPECT_EQ(x.classification[0], 1017);
  EXPECT_EQ(x.modelUsed[4], 1016);
  EXPECT_EQ(x.green_efreq, 55);
  EXPECT_EQ(x.exposureLevel, 1) << "(516 − 346) × 1190 / 170000 = 1.19";
}

struct PredictorCase {
  std::int32_t outputs;
  std::int16_t numpred;
};

class SbaPredictors : public ::testing::TestWithParam<PredictorCase> {};

TEST_P(SbaPredictors, LayOutputsCountAndSettings) {
  const PredictorCase &c = GetParam();
  const Assembly a(c.outputs);
  // Outputs from 31 on lead the list. With 35 outputs, m is 4: pred[0] to pred[3] hold 1031 to
  // 1034, pred[4] the 77, pred[5] to pred[49] the settings, and zeros follow.
  const std::int32_t m = c.outputs - 31;
  EXPECT_EQ(a.record.numpred, c.numpred);
  for (std::int32_t i = 0; i < m; ++i) EXPECT_EQ(a.record.pred[i], 1031 + i);
  EXPECT_EQ(a.record.pred[m], 77);
  for (std::int32_t k = 0; k < 45; ++k) EXPECT_EQ(a.record.pred[m + 1 + k], -k - 1);
  // With 135 outputs m + 46 is 150, so the list fills the array and this loop has nothing to
  // check.
  for (std::int32_t i = m + 46; i < 150; ++i) EXPECT_EQ(a.record.pred[i], 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, SbaPredictors,
                         ::testing::Values(PredictorCase{31, 45}, PredictorCase{35, 49}, PredictorCase{135, 149}));

}  // namespace sba_complete_exposure_record_test
