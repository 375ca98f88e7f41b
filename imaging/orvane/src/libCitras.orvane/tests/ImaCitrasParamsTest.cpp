// The Citras operation's settings record: defaults, the attribute reading
// and the check of every rule.
#include <gtest/gtest.h>

#include <string>

#include "ImaCitrasParams.h"
#include "TransformTestKit.h"
#include "declareAttribute.h"

namespace ima_citras_params_test {

using transform_test_kit::Probe;

// The size test must come first: the sizes are unsigned, so with a tail longer than the text the
// subtraction would wrap, and compare would throw std::out_of_range instead of the function
// returning false.
bool endsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ImaCitrasParams, DefaultsPassTheCheck) {
  const ImaCitrasParams params;
  EXPECT_EQ(params.sigma, 8.25);
  EXPECT_EQ(params.blockSize, 8);
  EXPECT_EQ(params.minAvoidance, 70);
  EXPECT_EQ(params.maxGradient, 4095);
  EXPECT_EQ(params.lowGradientThreshold, -1);
  EXPECT_EQ(params.highGradientThreshold, -1);
  EXPECT_TRUE(params.bDoClipping);
  EXPECT_EQ(params.minValue, 0);
  EXPECT_EQ(params.maxValue, 4095);
  // A passing check also yields an ImaError, with code 1 and a text ending in "no error.", so the
  // outcome is told by the code and not by a null or empty result.
  const ImaError result = params.check();
  EXPECT_EQ(result.getCode(), 1u);
  EXPECT_TRUE(endsWith(result.getMessage(), "no error.")) << result.getMessage();
}

// Each case changes a default record and compares the outcome with the message expected. Only the
// end of the text is compared, so whatever the library puts before the message is left open.
TEST(ImaCitrasParams, EachRule) {
  struct Case {
    // A plain function pointer takes only lambdas without captures, so a case can depend on
    // nothing but the record it is given.
    void (*change)(ImaCitrasParams &);
    const char *message;  // null: passes
  };
  // Cases that set one field rest on the defaults of the others. A lowGradientThreshold of 0 alone
  // is refused because highGradientThreshold is still -1 and 0 is not less than -1, while
  // highGradientThreshold = 0 passes because the low one is still -1. A minValue of 4095 equals
  // the default maxValue and so breaks a strict comparison; the case with bDoClipping off shows
  // that the rule holds without clipping too.
  const Case cases[] = {
      {[](ImaCitrasParams &p) { p.lowGradientThreshold = 0; }, "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      {[](ImaCitrasParams &p) { p.highGradientThreshold = 0; }, nullptr},
      {[](ImaCitrasParams &p) { p.highGradientThreshold = 300; }, nullptr},
      {[](ImaCitrasParams &p) { p.lowGradientThreshold = 10, p.highGradientThreshold = 10; },
       "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      {[](ImaCitrasParams &p) { p.lowGradientThreshold = 9, p.highGradientThreshold = 10; }, nullptr},
      {[](ImaCitrasParams &p) { p.lowGradientThreshold = -2; }, "lowGradientThreshold must be -1 or non-negative."},
      {[](ImaCitrasParams &p) { p.highGradientThreshold = -2; }, "highGradientThreshold must be -1 or non-negative."},
      {[](ImaCitrasParams &p) { p.minAvoidance = 100; }, nullptr},
      {[](ImaCitrasParams &p) { p.minAvoidance = 101; }, "minAvoidance must be less than or equal to 100."},
      {[](ImaCitrasParams &p) { p.maxGradient = 0; }, nullptr},
      {[](ImaCitrasParams &p) { p.maxGradient = -1; }, "maxGradient must be greater than or equal to 0."},
      {[](ImaCitrasParams &p) { p.sigma = 0; }, "sigma must be greater than 0."},
      {[](ImaCitrasParams &p) { p.sigma = -1; }, "sigma must be greater than 0."},
      {[](ImaCitrasParams &p) { p.blockSize = 0; }, "blockSize must be greater than 0."},
      {[](ImaCitrasParams &p) { p.minValue = 4095; }, "minValue must be less than maxValue."},
      {[](ImaCitrasParams &p) { p.bDoClipping = false, p.minValue = 4095; }, "minValue must be less than maxValue."},
      // The weight table has maxGradient + 1 entries: thresholds beyond it
      // are refused, after the other rules.
      {[](ImaCitrasParams &p) { p.maxGradient = 100, p.lowGradientThreshold = 101, p.highGradientThreshold = 200; },
       "lowGradientThreshold must be -1 or not greater than maxGradient."},
      {[](ImaCitrasParams &p) { p.maxGradient = 100, p.highGradientThreshold = 101; },
       "highGradientThreshold must be -1 or not greater than maxGradient."},
      {[](ImaCitrasParams &p) { p.maxGradient = 100, p.lowGradientThreshold = 99, p.highGradientThreshold = 100; },
       nullptr},
      {[](ImaCitrasParams &p) { p.maxGradient = 0, p.highGradientThreshold = 0; }, nullptr},
      {[](ImaCitrasParams &p) { p.maxGradient = 100, p.highGradientThreshold = 101, p.minValue = 4095; },
       "minValue must be less than maxValue."},
      // The first rule broken is the one reported.
      {[](ImaCitrasParams &p) { p.sigma = 0, p.blockSize = 0; }, "sigma must be greater than 0."},
  };
  for (const Case &c : cases) {
    // A fresh record for each case, so that no change carries over into the next one.
    ImaCitrasParams params;
    c.change(params);
    const ImaError result = params.check();
    if (c.message == nullptr) {
      EXPECT_EQ(result.getCode(), 1u) << result.getMessage();
      continue;
    }
    // Every refused case expects the same code, 719, so only the message tells which rule was
    // broken.
    EXPECT_EQ(result.getCode(), 719u) << c.message;
    EXPECT_TRUE(endsWith(result.getMessage(), c.message)) << result.getMessage();
  }
}

// An operation with the nine attributes; `maxValue` is declared with
// another type when `wrongType` is set.
DroskSmartPtr<Probe> operationWith(bool wrongType) {
  // The smart pointer holds the operation from the start; declareAttribute gets the raw pointer
  // only to work on it, and the returned holder keeps it alive for the caller.
  DroskSmartPtr<Probe> operation(new Probe());
  declareAttribute<double>("sigma", 4.5, operation.get());
  declareAttribute<std::int32_t>("blockSize", 16, operation.get());
  declareAttribute<std::uint8_t>("minAvoidance", 55, operation.get());
  declareAttribute<std::int16_t>("maxGradient", 1000, operation.get());
  declareAttribute<std::int16_t>("lowGradientThreshold", 3, operation.get());
  declareAttribute<std::int16_t>("highGradientThreshold", 30, operation.get());
  declareAttribute<bool>("bDoClipping", false, operation.get());
  declareAttribute<std::int16_t>("minValue", 10, operation.get());
  // The value 4000 would fit either type, so the declared type alone makes the difference.
  if (wrongType)
    declareAttribute<std::int32_t>("maxValue", 4000, operation.get());
  else
    declareAttribute<std::int16_t>("maxValue", 4000, operation.get());
  return operation;
}

// Every attribute value differs from the record's default, for instance 4.5 against 8.25 for
// sigma, so a field that was not read would show up here.
TEST(ImaCitrasParams, ReadsTheOperationsAttributes) {
  // The temporary holder lives until the end of the full expression, so the raw pointer stays
  // valid for the whole call.
  const ImaCitrasParams params = ImaCitrasParams::fromAttributes(operationWith(false).get());
  EXPECT_EQ(params.sigma, 4.5);
  EXPECT_EQ(params.blockSize, 16);
  EXPECT_EQ(params.minAvoidance, 55);
  EXPECT_EQ(params.maxGradient, 1000);
  EXPECT_EQ(params.lowGradientThreshold, 3);
  EXPECT_EQ(params.highGradientThreshold, 30);
  EXPECT_FALSE(params.bDoClipping);
  EXPECT_EQ(params.minValue, 10);
  EXPECT_EQ(params.maxValue, 4000);
  EXPECT_EQ(params.check().getCode(), 1u);
  EXPECT_THROW(ImaCitrasParams::fromAttributes(operationWith(true).get()), DroskError);
  // An operation without the attributes throws as well: a missing attribute is not replaced by the
  // default.
  EXPECT_THROW(ImaCitrasParams::fromAttributes(DroskSmartPtr<Probe>(new Probe()).get()), DroskError);
}

}  // namespace ima_citras_params_test
