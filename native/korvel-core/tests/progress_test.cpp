/*
 * Drives the progress reporter with a callback that appends each text and fraction to a shared
 * list, then checks that list. The fixture empties it before each test, so call counts start from
 * zero.
 */
#include "progress.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "c_strings.h"

namespace korvel {
namespace {

std::mutex g_mutex;
std::vector<std::pair<std::string, double>> g_calls;

void record(const char *step, double fraction) {
  std::lock_guard guard(g_mutex);
  g_calls.emplace_back(step, fraction);
  // Freeing comes last because the line above copies the text into a std::string first.
  free_result_string(const_cast<char *>(step));  // the receiver owns the text
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(ProgressTest, MapsStageFractions) {
  Progress frame(record);
  // A stage is a start and a span: 0.0 + 0.8 × 0.5 gives 0.4 here, and 0.8 + 0.2 × 0.5 gives 0.9
  // below.
  frame.stage(0.0, 0.8).report("Cutting 3 frames", 0.5);
  frame.stage(0.8, 0.2).report("Cutting 3 frames", 0.5);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_DOUBLE_EQ(g_calls[0].second, 0.4);
  EXPECT_DOUBLE_EQ(g_calls[1].second, 0.9);
  EXPECT_EQ(g_calls[1].first, "Cutting 3 frames");
}

TEST_F(ProgressTest, ATextWithANulGoesEmpty) {
  // The explicit length keeps the NUL inside the view; without it the view would end at "a".
  Progress(record).report(std::string_view("a\0b", 3), 0.25);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].first, "");
  EXPECT_EQ(g_calls[0].second, 0.25);
}

TEST_F(ProgressTest, RoundsToThreeDecimalsHalvesToEven) {
  struct Case {
    double in, out;
  } cases[] = {{1.0 / 3.0, 0.333}, {2.0 / 3.0, 0.667}, {1.0, 1.0}, {0.0625, 0.062}, {0.0005, 0.0}};
  // 0.0625 is 62.5 thousandths and goes to the even 62, where rounding halves up would give 0.063.
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(round_fraction(c.in), c.out) << c.in;
  report_progress(Progress(record), "Read 1/3", 1.0 / 3.0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_DOUBLE_EQ(g_calls[0].second, 0.333);
}

TEST_F(ProgressTest, WithoutCallbackNothingHappens) {
  Progress none;
  EXPECT_FALSE(none.present());
  none.report("x", 0.5);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace korvel
