/*
 * Checks the gain table derived from a tone curve's slope and the step that applies curve and
 * gains to pixels. Gains are fixed-point numbers with 16384 standing for 1. A pixel is moved to
 * the curve's value at its mean m, and its channels' differences from m are scaled by the gain at
 * m. The table must therefore be built from the same curve that is passed to the apply call.
 */
#include "ast.h"

#include <gtest/gtest.h>

#include "restore_test_support.h"

namespace korvel {
namespace {

using testing::make_curve;
using testing::random_values;
using testing::run_with_threads;

// From slope 1 upwards the gain is s / (s - (s - 1) / 2), below it (s - 1) / 2 + 1; both give 1 at
// slope 1, so the gain does not jump there.
TEST(AstGains, SlopeToGain) {
  struct Case {
    const char *name;
    std::vector<std::int16_t> curve;
    std::size_t index;
    std::int32_t gain;
  };
  const Case cases[] = {
      {"identity: slope 1", make_curve<std::int16_t>([](double i) { return i; }), 2000, 16384},
      {"constant: slope 0", make_curve<std::int16_t>([](double) { return 2000.0; }), 2000, 8192},
      // 2 / (2 - 0.5) = 1.3333334f -> trunc(21845.334 + 0.5)
      {"slope 2", make_curve<std::int16_t>([](double i) { return 2.0 * i - 2048.0; }), 2048, 21845},
      // 8 / (8 - 3.5) = 1.7777778f -> 29127
      {"slope 8", make_curve<std::int16_t>([](double i) { return 8.0 * (i - 2000.0) + 2000.0; }), 2000, 29127},
      // limited to 8
      {"slope 20", make_curve<std::int16_t>([](double i) { return 20.0 * (i - 2000.0) + 2000.0; }), 2000, 29127},
      // a falling curve counts by its magnitude: |-1| -> 1.0
      {"slope -1", make_curve<std::int16_t>([](double i) { return 4095.0 - i; }), 1000, 16384},
      // half of it: 0.5 -> (0.5 - 1) x 0.5 + 1 = 0.75
      {"slope 1/2", make_curve<std::int16_t>([](double i) { return i / 2.0; }), 1000, 12288},
  };
  for (const Case &c : cases) {
    const auto gains = ast_gain_table(AstParams{}, c.curve);
    // A table of the wrong size ends the test here, before the index below could read outside it.
    ASSERT_EQ(gains.size(), 4096u);
    EXPECT_EQ(gains[c.index], c.gain) << c.name;
  }
}

TEST(AstGains, EndsTakeTheGainOfTheLastMeasuredEntry) {
  // Slope 2 below 1000, slope 0 (flat at 4095 - ...) near the top: the
  // entries below 10 and above 4085 repeat those of 10 and 4085.
  auto curve = make_curve<std::int16_t>([](double i) { return i < 1000 ? 2.0 * i : 2000.0; });
  const auto gains = ast_gain_table(AstParams{}, curve);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(gains[i], gains[10]) << i;
  for (std::size_t i = 4086; i < 4096; ++i) EXPECT_EQ(gains[i], gains[4085]) << i;
  // These two pin the repeated ends to measured slopes: 2 near the bottom gives 21845, and the
  // flat top gives 8192.
  EXPECT_EQ(gains[10], 21845);
  EXPECT_EQ(gains[4085], 8192);
  // The unsigned form of the same curve gives the same table.
  std::vector<std::uint16_t> unsigned_curve(curve.begin(), curve.end());
  // The curve's entries lie within 0..2000, so the conversion to unsigned leaves their values
  // unchanged.
  EXPECT_EQ(ast_gain_table(AstParams{}, unsigned_curve), gains);
}

TEST(AstApply, Pixels) {
  const auto identity = make_curve<std::int16_t>([](double i) { return i; });
  const auto flat = make_curve<std::int16_t>([](double) { return 2000.0; });
  // At 1500 this curve has a slope of about 0.73 and so a gain other than 1, which lets the
  // neutral case show that the gain acts on channel differences and not on the curve's value.
  const auto wavy = make_curve<std::int16_t>([](double i) { return 4095.0 * (i / 4095.0) * (i / 4095.0); });
  struct Case {
    const char *name;
    // A pointer, so the curves above must outlive the cases.
    const std::vector<std::int16_t> *curve;
    std::vector<float> in, out;
  };
  const Case cases[] = {
      // Rounded to whole numbers, otherwise unchanged: m = 1700.
      {"identity", &identity, {100.4f, 2000.6f, 3000.2f}, {100, 2001, 3000}},
      // m = 2000: 2000 + ((-1000 x 8192 + 8192) >> 14) = 1500, and 2500.
      {"constant", &flat, {1000, 2000, 3000}, {1500, 2000, 2500}},
      // A neutral pixel becomes curve[m] whatever the gain.
      {"neutral", &wavy, {1500, 1500, 1500}, {float(wavy[1500]), float(wavy[1500]), float(wavy[1500])}},
      // Values outside 0..4095 are limited after the step.
      {"limits", &identity, {0, 0, 4095}, {0, 0, 4095}},
      {"negative colour difference", &flat, {0, 0, 0}, {2000, 2000, 2000}},
  };
  for (const Case &c : cases) {
    const auto gains = ast_gain_table(AstParams{}, *c.curve);
    // The step works in place, so it gets a copy of the constant case's input.
    std::vector<float> row = c.in;
    apply_ast_row(row, std::span<const std::int16_t>(*c.curve), gains);
    EXPECT_EQ(row, c.out) << c.name;
  }
}

TEST(AstApply, RowsAreTheSameOnOneAndEightThreads) {
  // The slope is 0.8 + 0.4 × cos(i / 500), between 0.4 and 1.2, so both gain formulas are
  // exercised.
  const auto curve = make_curve<std::int16_t>([](double i) { return 300.0 + i * 0.8 + 200.0 * std::sin(i / 500.0); });
  const auto gains = ast_gain_table(AstParams{}, curve);
  const auto values = random_values(3 * 211 * 97, 0, 409500, 2);
  std::vector<std::vector<float>> rows(97, std::vector<float>(3 * 211));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t i = 0; i < rows[y].size(); ++i) rows[y][i] = values[y * rows[y].size() + i] / 100.0f;
  auto run = [&](int threads) {
    return run_with_threads(threads, [&] {
      // Both runs must start from the same untouched rows, hence a fresh copy inside the run.
      auto copy = rows;
      apply_ast_rows(copy, curve, gains);
      return copy;
    });
  };
  const auto one = run(1);
  EXPECT_EQ(one, run(8));
  // Without this check, a step that did nothing would pass the comparison between thread counts.
  EXPECT_NE(one, rows);
}

}  // namespace
}  // namespace korvel
