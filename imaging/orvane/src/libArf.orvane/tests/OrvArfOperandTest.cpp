// The Arf operand: its tone table, the passes its tag reader rebuilds (a
// pass inherits what its run of tags leaves out), its print form and its
// copy.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvArfOperand.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"
#include "orvTagScript.h"

namespace orv_arf_operand_test {

using Script = OrvTagScript;

std::string innermost(const OrvErrorPtr &error) {
  const std::string text = error ? error->getMessage() : "no error";
  return text.substr(text.find('\n') + 1);
}

// The run of one pass's tags, without the tags in `left`.
std::vector<Script::Step> passRun(std::int32_t dir, std::int16_t low, double minBlurring,
                                  const std::vector<std::int32_t> &left = {}) {
  const auto kept = [&](std::int32_t tag) {
    for (std::int32_t out : left)
      if (out == tag) return false;
    return true;
  };
  std::vector<Script::Step> steps;
  if (kept(201)) steps.push_back(Script::i32(201, dir));
  if (kept(202)) steps.push_back(Script::i16(202, 4000));
  if (kept(203)) steps.push_back(Script::f64(203, 3.5));
  if (kept(204)) steps.push_back(Script::i16(204, 100));
  if (kept(205)) steps.push_back(Script::i16(205, low));
  if (kept(206)) steps.push_back(Script::i16(206, 20));
  if (kept(207)) steps.push_back(Script::f64(207, 0.8));
  steps.push_back(Script::f64(208, minBlurring));
  return steps;
}

std::vector<unsigned char> streamOf(const std::vector<std::vector<Script::Step>> &passes) {
  std::vector<Script::Step> steps = {Script::text(1, "arf"), Script::i32(2, 817), Script::i32(3, 2),
                                     Script::array(4, std::vector<std::int16_t>{7, 9}, 3), Script::f64(101, 2.5)};
  for (const auto &run : passes) steps.insert(steps.end(), run.begin(), run.end());
  return Script(937, steps).bytes();
}

TEST(OrvArfOperand, ToneTableIsSetReusedOrRefused) {
  const std::int16_t four[] = {1, 2, 3, 4};
  OrvArfOperand operand(4, four);
  ASSERT_EQ(operand.getError(), orvNoError);
  const std::int16_t *storage = operand.table.toneLut.data();

  const OrvErrorPtr refused = operand.setToneLut(0, four);
  ASSERT_NE(refused, orvNoError);
  EXPECT_EQ(refused->getCode(), 105u);
  EXPECT_EQ(innermost(refused), "Function: OrvArfOperand::setToneLut: Lut size is less than 1 or LUT is NULL.");
  EXPECT_EQ(operand.setToneLut(4, nullptr)->getCode(), 105u);
  EXPECT_EQ(operand.table.toneLut, (std::vector<std::int16_t>{1, 2, 3, 4})) << "the old table stays";

  const std::int16_t other[] = {5, 6, 7, 8};
  ASSERT_EQ(operand.setToneLut(4, other), orvNoError);
  EXPECT_EQ(operand.table.toneLut.data(), storage) << "a table of the same size reuses the storage";
  EXPECT_EQ(operand.table.toneLut[3], 8);
  const std::int16_t two[] = {9, 10};
  ASSERT_EQ(operand.setToneLut(2, two), orvNoError);
  EXPECT_EQ(operand.table.lutSize, 2);
  EXPECT_EQ(operand.table.toneLut, (std::vector<std::int16_t>{9, 10}));
}

TEST(OrvArfOperand, PassesReadBackInheritWhatTheyLeaveOut) {
  OrvArfOperand operand;
  operand.params.passes.resize(4);
  const auto three = streamOf({passRun(1, 11, 0.1), passRun(3, 22, 0.2, {205}), passRun(4, 33, 0.3)});
  ASSERT_EQ(operand.unpackFromBytes(three.data(), static_cast<std::int32_t>(three.size())), 0);
  ASSERT_EQ(operand.params.passes.size(), 3u) << "the list holds the stream's passes alone";
  EXPECT_EQ(operand.params.passes[0].lowGradientThreshold, 11);
  EXPECT_EQ(operand.params.passes[1].lowGradientThreshold, 11) << "left out: the first pass's value";
  EXPECT_EQ(operand.params.passes[1].dir, 3);
  EXPECT_EQ(operand.params.passes[1].minBlurring, 0.2);
  EXPECT_EQ(operand.params.passes[2].lowGradientThreshold, 33);
  EXPECT_EQ(operand.params.lpfSigma, 2.5);
  EXPECT_EQ(operand.table.toneLut, (std::vector<std::int16_t>{7, 9}));

  // A first pass that leaves fields out takes the template's values.
  const auto sparse = streamOf({passRun(2, 5, 0.4, {202, 203, 204, 206, 207})});
  ASSERT_EQ(operand.unpackFromBytes(sparse.data(), static_cast<std::int32_t>(sparse.size())), 0);
  ASSERT_EQ(operand.params.passes.size(), 1u);
  const OrvArfPass &pass = operand.params.passes[0];
  EXPECT_EQ(pass.dir, 2);
  EXPECT_EQ(pass.maxGradient, 4095);
  EXPECT_EQ(pass.nGradientStops, 4.27);
  EXPECT_EQ(pass.stopValue, 188);
  EXPECT_EQ(pass.highGradientThreshold, -1);
  EXPECT_EQ(pass.maxBlurring, 0.95);

  const auto none = streamOf({});
  ASSERT_EQ(operand.unpackFromBytes(none.data(), static_cast<std::int32_t>(none.size())), 0);
  EXPECT_TRUE(operand.params.passes.empty());

  // A table whose size field and data disagree is refused.
  const auto disagreeing = Script(937, {Script::text(1, "arf"), Script::i32(3, 5),
                                        Script::array(4, std::vector<std::int16_t>{1, 2}, 3)})
                               .bytes();
  EXPECT_EQ(operand.unpackFromBytes(disagreeing.data(), static_cast<std::int32_t>(disagreeing.size())), -1);
}

TEST(OrvArfOperand, WrittenTagsReadBackTheSame) {
  OrvArfFilter filter;
  filter.lpfSize = 9;
  filter.passes.resize(2);
  filter.passes[1].dir = 4;
  filter.passes[1].minBlurring = 0.25;
  const std::int16_t tone[] = {0, 100, 4095};
  OrvArfOperand operand(3, tone, &filter);
  const auto bytes = orvPackedBytes(operand);
  OrvArfOperand back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(orvPackedBytes(back), bytes);
  EXPECT_EQ(back.params.lpfSize, 9);
  ASSERT_EQ(back.params.passes.size(), 2u);
  EXPECT_EQ(back.params.passes[1].minBlurring, 0.25);
}

TEST(OrvArfOperand, AnOperandWithoutATableReadsBackWithout) {
  OrvArfFilter filter;
  filter.passes.resize(1);
  filter.passes[0].dir = 2;
  OrvArfOperand none(0, nullptr, &filter);
  ASSERT_EQ(none.table.lutSize, 0);
  const auto bytes = orvPackedBytes(none);
  // Read over an operand that holds a table: the stream's empty one wins.
  const std::int16_t tone[] = {1, 2, 3};
  OrvArfOperand back(3, tone);
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(back.table.lutSize, 0);
  EXPECT_TRUE(back.table.toneLut.empty());
  ASSERT_EQ(back.params.passes.size(), 1u);
  EXPECT_EQ(back.params.passes[0].dir, 2);
  EXPECT_EQ(orvPackedBytes(back), bytes);
}

TEST(OrvArfOperand, PrintFormAndTableDetail) {
  std::vector<std::int16_t> ten;
  for (std::int16_t i = 0; i < 10; ++i) ten.push_back(static_cast<std::int16_t>(i * 100));
  OrvArfFilter filter;
  filter.passes.resize(2);
  filter.passes[1].dir = 9;
  OrvArfOperand operand(10, ten.data(), &filter);
  std::ostringstream text;
  operand.print(text);
  const std::string pass1 =
      "  # Pass #1:\n  pass1.dir = LEFT_TO_RIGHT\n  pass1.maxGradient = 4095\n  pass1.nGradientStops = 4.27\n"
      "  pass1.stopValue = 188\n  pass1.lowGradientThreshold = -1\n  pass1.highGradientThreshold = -1\n"
      "  pass1.maxBlurring = 0.95\n  pass1.minBlurring = 0\n";
  EXPECT_EQ(text.str(), "OrvArfOperand:\n  name = arf\n  type = ORV_ARF_OPERAND\nOrvArfParams:\n  lpfSigma = 4\n"
                        "  lpfSize = -1\n  blockSize = 1\n  minValue = 0\n  maxValue = 4095\n  nPasses = 2\n" +
                            pass1 +
                            "  # Pass #2:\n  pass2.dir = UNKNOWN!\n  pass2.maxGradient = 4095\n"
                            "  pass2.nGradientStops = 4.27\n  pass2.stopValue = 188\n"
                            "  pass2.lowGradientThreshold = -1\n  pass2.highGradientThreshold = -1\n"
                            "  pass2.maxBlurring = 0.95\n  pass2.minBlurring = 0\n  lutSize = 10\n"
                            "  ToneLut = \n   0  100  200  300  400  500  600  700 \n 800  900 \n");
  OrvArfOperand empty;
  std::ostringstream none;
  empty.print(none);
  EXPECT_NE(none.str().find("  lutSize = 0\n  ToneLut = NULL\n"), std::string::npos) << none.str();
}

TEST(OrvArfOperand, CopyOwnsItsTable) {
  const std::int16_t tone[] = {1, 2, 3};
  OrvArfFilter filter;
  filter.passes.resize(1);
  OrvArfOperand operand(3, tone, &filter);
  OrvOperand *copy = nullptr;
  ASSERT_EQ(operand.dup(copy), orvNoError);
  OrvOperandPtr held(copy);
  auto &typed = dynamic_cast<OrvArfOperand &>(*held);
  EXPECT_EQ(orvPackedBytes(typed), orvPackedBytes(operand));
  typed.table.toneLut[0] = 99;
  typed.params.passes[0].dir = 3;
  EXPECT_EQ(operand.table.toneLut[0], 1);
  EXPECT_EQ(operand.params.passes[0].dir, 1);
}

}  // namespace orv_arf_operand_test
