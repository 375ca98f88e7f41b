// The pedestal filter's record: its defaults and printed form, the kernel
// width, and the validation that fits it to an image.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "PfdParams.h"
#include "pfdKernelWidth.h"

namespace pfd_params_test {

// Checks the PfdParams record by itself: its printed form, its copies, the kernel width derived
// from a sigma, and validate, which fits a record to an image's smaller side. The validation test
// is a table of cases, each changing a default record, validating it and checking both the return
// value and the fields that should have moved. This text is what streaming a default record must
// give, and the dump test builds its expectation on it as well.
const char *const kDefaultPrintout =
    "PfdParams:\n"
    "  nLevels = 8\n"
    "  minPyramidDimension = -1\n"
    "  pedestalSigma = 0.9\n"
    "  gradientThresholdVec = 7 82 82 74 65 57 49 49\n"
    "  residualThresholdFactor = 0.8\n"
    "  controlSignalThreshold = 60\n"
    "  controlSignalGain = 1.4\n"
    "  nBaseFilterPasses = 1\n";

TEST(PfdParams, DefaultsPrintWithoutTheTexts) {
  PfdParams params;
  params.key = "pfd-default.dpi";
  params.version = "1";
  std::ostringstream plain;
  plain << params;
  // key and version were set above, yet neither may appear in the text.
  EXPECT_EQ(plain.str(), kDefaultPrintout);
  std::ostringstream dump;
  printPfdParams(dump, params);
  // The dump puts a heading of its own before the streamed text and a newline after it, so the
  // heading appears twice.
  EXPECT_EQ(dump.str(), std::string("PfdParams:\n") + kDefaultPrintout + "\n");
}

TEST(PfdParams, CopiesEveryFieldWithTheTexts) {
  PfdParams a;
  a.gradientThresholdVec = {1, 2};
  a.key = "k";
  a.version = "v";
  a.controlSignalGain = 2.5;
  PfdParams b;
  b = a;
  const PfdParams c(a);
  // The cast gives both list elements one type; &b is a pointer to non-const and &c is not, and
  // the list's type could not be deduced from the two.
  for (const PfdParams *copy : {static_cast<const PfdParams *>(&b), &c}) {
    EXPECT_EQ(copy->gradientThresholdVec, a.gradientThresholdVec);
    EXPECT_EQ(copy->key, "k");
    EXPECT_EQ(copy->version, "v");
    EXPECT_EQ(copy->controlSignalGain, 2.5);
  }
}

TEST(PfdKernelWidth, TwoTimesThreeSigmaPlusOne) {
  const struct {
    double sigma;
    std::int32_t width;
  } cases[] = {{0.0, 1},  {0.3, 1}, {1.0 / 3.0 + 1e-9, 3}, {0.9, 5}, {1.0, 7}, {6.0, 37},
               {-2.0, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}, {1e300, 2147483647}};
  // The product 3 x sigma is truncated before doubling: 0.9 gives 2.7, then 2, then 2 x 2 + 1 = 5.
  // Negative and NaN sigmas give the single tap, and a huge one stops at the largest 32-bit
  // integer.
  for (const auto &c : cases) EXPECT_EQ(pfdKernelWidth(c.sigma), c.width) << c.sigma;
}

// One row of the validation table. The lambdas capture nothing, so they convert to plain function
// pointers.
struct ValidateCase {
  const char *what;
  std::int32_t minDimension;
  void (*change)(PfdParams &);
  std::int32_t result;
  void (*check)(const PfdParams &);
};

TEST(PfdParamsValidate, Examples) {
  // A result of -1 reports a corrected value. Fitting the threshold list to nLevels - 1 entries
  // does not count: the default's eight become seven and the result stays 0.
  const ValidateCase cases[] = {
      {"defaults on a 2000 side stay", 2000, [](PfdParams &) {}, 0,
       [](const PfdParams &p) {
         EXPECT_EQ(p.nLevels, 8);
         EXPECT_EQ(p.nBaseFilterPasses, 1);
         EXPECT_EQ(p.gradientThresholdVec.size(), 7u);
       }},
      {"a 500 side keeps 7 levels and no base pass", 500, [](PfdParams &) {}, -1,
       [](const PfdParams &p) {
         // Sigma 0.9 has a kernel of 5 samples; 500, 250, 125, 62, 31, 15 and 7 are not below it,
         // the next half, 3, is.
         EXPECT_EQ(p.nLevels, 7);
         EXPECT_EQ(p.nBaseFilterPasses, 0);
       }},
      {"a 40 side keeps 4 levels", 40, [](PfdParams &) {}, -1,
       [](const PfdParams &p) {
         // The same count for 40: 40, 20, 10 and 5 fit, 2 does not.
         EXPECT_EQ(p.nLevels, 4);
         EXPECT_EQ(p.nBaseFilterPasses, 0);
       }},
      {"sigma 7 becomes 6 and a minimum of 10 becomes 37", 2000,
       [](PfdParams &p) {
         p.pedestalSigma = 7.0;
         p.minPyramidDimension = 10;
       },
       -1,
       [](const PfdParams &p) {
         EXPECT_EQ(p.pedestalSigma, 6.0);
         // Sigma is limited first: 37 is the kernel width of 6.0, where 7.0 would have asked for
         // 43.
         EXPECT_EQ(p.minPyramidDimension, 37);
         // 1000, 500, 250, 125, 62 are at least 37; a fixed minimum sets the depth.
         EXPECT_EQ(p.nLevels, 6);
       }},
      {"base passes -5 become 0", 2000, [](PfdParams &p) { p.nBaseFilterPasses = -5; }, -1,
       [](const PfdParams &p) { EXPECT_EQ(p.nBaseFilterPasses, 0); }},
      {"base passes -1 stay", 2000, [](PfdParams &p) { p.nBaseFilterPasses = -1; }, 0,
       [](const PfdParams &p) { EXPECT_EQ(p.nBaseFilterPasses, -1); }},
      {"base passes beyond the depth drop to depth - 1", 2000,
       [](PfdParams &p) {
         p.nLevels = 3;
         p.nBaseFilterPasses = 5;
       },
       -1, [](const PfdParams &p) { EXPECT_EQ(p.nBaseFilterPasses, 2); }},
      {"three thresholds grow to seven", 2000, [](PfdParams &p) { p.gradientThresholdVec = {10, 20, 30}; }, 0,
       [](const PfdParams &p) { EXPECT_EQ(p.gradientThresholdVec, (std::vector<std::int32_t>{10, 20, 30, 30, 30, 30, 30})); }},
      {"thresholds are clamped to 0 ... 1024", 2000,
       [](PfdParams &p) { p.gradientThresholdVec = {-5, 2000, 7, 7, 7, 7, 7}; }, -1,
       [](const PfdParams &p) {
         // Seven entries already suit eight levels, so the -1 comes from the clamping alone.
         EXPECT_EQ(p.gradientThresholdVec[0], 0);
         EXPECT_EQ(p.gradientThresholdVec[1], 1024);
       }},
      {"factors, threshold and gain are clamped", 2000,
       [](PfdParams &p) {
         p.residualThresholdFactor = 3.0;
         p.controlSignalThreshold = 101;
         p.controlSignalGain = -1.0;
       },
       -1,
       [](const PfdParams &p) {
         EXPECT_EQ(p.residualThresholdFactor, 2.0);
         EXPECT_EQ(p.controlSignalThreshold, 100);
         EXPECT_EQ(p.controlSignalGain, 0.0);
       }},
      {"a sigma that is no number becomes 0", 2000,
       [](PfdParams &p) { p.pedestalSigma = std::numeric_limits<double>::quiet_NaN(); }, -1,
       [](const PfdParams &p) { EXPECT_EQ(p.pedestalSigma, 0.0); }},
      {"a negative depth is replaced", 2000, [](PfdParams &p) { p.nLevels = -3; }, -1,
       [](const PfdParams &p) { EXPECT_EQ(p.nLevels, 9); }},
      {"an empty list stays empty", 2000, [](PfdParams &p) { p.gradientThresholdVec.clear(); }, 0,
       [](const PfdParams &p) { EXPECT_TRUE(p.gradientThresholdVec.empty()); }},
  };
  // Every case gets a fresh record, so no change reaches the next one, and the trace names the
  // case in a failure.
  for (const ValidateCase &c : cases) {
    SCOPED_TRACE(c.what);
    PfdParams params;
    c.change(params);
    EXPECT_EQ(params.validate(c.minDimension), c.result);
    c.check(params);
  }
}

}  // namespace pfd_params_test
