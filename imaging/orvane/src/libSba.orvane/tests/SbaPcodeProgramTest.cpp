// The program section: its parse, the stack machine's opcodes and errors,
// networks, histogram questions and zone statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SbaHistogramQuery.h"
#include "SbaPcodeBuilder.h"

namespace sba_pcode_program_test {

using namespace sba_testing;

// Opcode 1 pushes and source 4 takes the value from the next two words, high word first. 100000 is
// 0x186A0, giving the words 1 and -31072 (0x86A0); the low word has to be rejoined without its
// sign.
Words imm(std::int32_t v) {
  return {1, 4, static_cast<std::int16_t>(v >> 16), static_cast<std::int16_t>(v & 0xFFFF)};
}

// Runs `words` as the only program, storing what it leaves on top.
struct Evaluated {
  // The run's return code, 0 on success. `value` is 0 whenever this is not, so a test of a value
  // has to check the code first.
  std::int32_t code;
  std::int32_t value;
};

Evaluated evaluate(const Words &words, const std::vector<std::int32_t> &features = {}, const Words &declarations = {}) {
  // The added {2, 0} pops the top into result 0, the only result there is. `words` must therefore
  // leave exactly one value: a second one left on the stack fails the run with code 1.
  ParsedProgram p(programSection({{true, words + Words{2, 0}}}, declarations));
  EXPECT_EQ(p.parseResult(), 0);
  const std::int32_t code = p.run(features);
  return {code, code == 0 ? p.outputs[0] : 0};
}

// `words` leaves one value on the stack and `value` is what it must be; the closing store is added
// by evaluate().
struct OpcodeCase {
  const char *what;
  Words words;
  std::int32_t value;
};

class SbaOpcodes : public ::testing::TestWithParam<OpcodeCase> {};

TEST_P(SbaOpcodes, LeaveTheirResult) {
  const OpcodeCase &c = GetParam();
  // The features are there for source 6: index 2 reads 7.
  const Evaluated e = evaluate(c.words, {5, 6, 7});
  ASSERT_EQ(e.code, 0) << c.what;
  EXPECT_EQ(e.value, c.value) << c.what;
}

// The three words a skip searches for. A count of 0 passes one marker, 1 passes two, and a
// negative count does not move. With 9292 in the middle the sequence stops the search with -110
// instead.
const Words kMarker = {254, 9191, 254};
// Drops the two values under the top of three.
const Words kKeepTop = {50, 2, 0, 50, 2, 0};

// condition 55 M then-branch (7), skip two markers, M else-branch (5), skip
// one marker, M.
Words ifElse(std::int32_t condition) {
  // With condition 1 the run pushes 7, then count 1 passes the second and third markers and ends
  // with 7. With condition 0, opcode 55 passes the first two markers, 5 is pushed, and count 0
  // passes the last one.
  return imm(condition) + Words{55} + kMarker + imm(7) + imm(1) + Words{54} + kMarker + imm(5) + imm(0) + Words{54} +
         kMarker;
}

// Binary opcodes take the deeper value as the left operand: 5, 7 subtract gives -2. Opcodes 27 to
// 30 take their count from the top. Choices read a, b, x, y and leave x if the comparison of a
// with b holds, else y. tanh works in thousandths: 500 gives 1000 * tanh(0.5) = 462. For channels
// 100, 50, 0 the axes round: 150 / √3 = 86.6 to 87 and -100 / √2 = -70.7 to -71. kKeepTop stores
// the unwanted values in result 0, which the closing store then overwrites.
INSTANTIATE_TEST_SUITE_P(
    Table, SbaOpcodes,
    ::testing::Values(
        OpcodeCase{"add", imm(5) + imm(7) + Words{3}, 12}, OpcodeCase{"subtract", imm(5) + imm(7) + Words{4}, -2},
        OpcodeCase{"multiply", imm(-6) + imm(7) + Words{5}, -42},
        OpcodeCase{"divide truncates", imm(7) + imm(-2) + Words{6}, -3},
        OpcodeCase{"negate", imm(9) + Words{7}, -9},
        OpcodeCase{"wrapping add", imm(2147483647) + imm(1) + Words{3}, static_cast<std::int32_t>(0x80000000u)},
        OpcodeCase{"tanh", imm(500) + Words{16}, 462}, OpcodeCase{"tanh negative", imm(-2000) + Words{16}, -964},
        OpcodeCase{"sum", imm(1) + imm(2) + imm(3) + imm(3) + Words{27}, 6},
        OpcodeCase{"average", imm(1) + imm(2) + imm(4) + imm(3) + Words{28}, 2},
        OpcodeCase{"maximum", imm(1) + imm(9) + imm(4) + imm(3) + Words{29}, 9},
        OpcodeCase{"minimum", imm(1) + imm(-9) + imm(4) + imm(3) + Words{30}, -9},
        OpcodeCase{"choose >", imm(1) + imm(2) + imm(10) + imm(20) + Words{31}, 20},
        OpcodeCase{"choose <", imm(1) + imm(2) + imm(10) + imm(20) + Words{32}, 10},
        OpcodeCase{"choose =", imm(2) + imm(2) + imm(10) + imm(20) + Words{33}, 10},
        OpcodeCase{"choose >=", imm(1) + imm(2) + imm(10) + imm(20) + Words{34}, 20},
        OpcodeCase{"choose <=", imm(2) + imm(2) + imm(10) + imm(20) + Words{35}, 10},
        OpcodeCase{"choose !=", imm(2) + imm(2) + imm(10) + imm(20) + Words{36}, 20},
        OpcodeCase{"to axes, N on top", imm(100) + imm(50) + imm(0) + Words{42} + kKeepTop, 87},
        OpcodeCase{"to axes, ILL deepest", imm(100) + imm(50) + imm(0) + Words{42, 2, 0, 2, 0}, -71},
        OpcodeCase{"to channels, R on top", imm(87) + imm(0) + imm(-71) + Words{43} + kKeepTop, 100},
        OpcodeCase{"coarse hue inside the first sector", imm(10) + imm(5) + imm(0) + Words{46}, 1},
        OpcodeCase{"coarse hue at its end", imm(10) + imm(0) + imm(0) + Words{46}, 21},
        OpcodeCase{"coarse hue of grey", imm(4) + imm(4) + imm(4) + Words{46}, 1},
        OpcodeCase{"root", imm(3) + imm(4) + Words{47}, 5}, OpcodeCase{"minus magnitude", imm(5) + Words{48}, -5},
        OpcodeCase{"minus magnitude of a negative", imm(-5) + Words{48}, -5},
        OpcodeCase{"duplicate", imm(4) + Words{49, 3}, 8}, OpcodeCase{"exchange", imm(3) + imm(10) + Words{50, 4}, 7},
        OpcodeCase{"skip one marker", imm(0) + Words{54} + imm(99) + Words{2, 0} + kMarker + imm(7), 7},
        OpcodeCase{"skip two markers", imm(1) + Words{54} + imm(98) + kMarker + imm(99) + kMarker + imm(7), 7},
        OpcodeCase{"no skip for a negative count", imm(-1) + Words{54} + imm(7), 7},
        OpcodeCase{"if true", ifElse(1), 7}, OpcodeCase{"if false", ifElse(0), 5},
        OpcodeCase{"greater", imm(3) + imm(2) + Words{56}, 1}, OpcodeCase{"less", imm(3) + imm(2) + Words{57}, 0},
        OpcodeCase{"equal", imm(3) + imm(3) + Words{58}, 1}, OpcodeCase{"at least", imm(2) + imm(3) + Words{59}, 0},
        OpcodeCase{"at most", imm(2) + imm(3) + Words{60}, 1}, OpcodeCase{"differs", imm(2) + imm(3) + Words{61}, 1},
        OpcodeCase{"and", imm(2) + imm(0) + Words{62}, 0}, OpcodeCase{"or", imm(2) + imm(0) + Words{63}, 1},
        OpcodeCase{"not", imm(0) + Words{64}, 1}, OpcodeCase{"bitwise and", imm(12) + imm(10) + Words{68}, 8},
        OpcodeCase{"bitwise or", imm(12) + imm(10) + Words{69}, 14},
        OpcodeCase{"no operations", imm(3) + Words{253, 254}, 3}, OpcodeCase{"feature", Words{1, 6, 2}, 7}));

// `code` is the negative value the run must return; no result is compared, since evaluate()
// reports 0 for a failed run.
struct ErrorCase {
  const char *what;
  Words words;
  std::int32_t code;
};

class SbaProgramErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SbaProgramErrors, EndTheRunWithTheirCode) {
  const ErrorCase &c = GetParam();
  EXPECT_EQ(evaluate(c.words, {5, 6, 7}).code, c.code) << c.what;
}

// Leaves n values on the stack without popping one, to drive it past its capacity; 399 is already
// too many.
Words pushes(int n) {
  Words words;
  for (int i = 0; i < n; ++i) words = words + imm(i);
  return words;
}

// Codes group by cause: -112 is an index outside what was declared or passed, -111 running off the
// program's end, -110 a word that cannot be executed or a stop marker, -23 and -24 an empty and a
// full stack. With three features, index 2 is the last valid one, so 3 and -1 both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, SbaProgramErrors,
    ::testing::Values(ErrorCase{"divide by zero", imm(1) + imm(0) + Words{6}, -101},
                      ErrorCase{"empty count", imm(0) + Words{27}, -105}, ErrorCase{"unknown opcode", Words{99}, -110},
                      ErrorCase{"pop from empty", Words{3}, -23}, ErrorCase{"399 pushes", pushes(399), -24},
                      ErrorCase{"unknown source", Words{1, 7, 0}, -100},
                      ErrorCase{"feature past the count", Words{1, 6, 3}, -112},
                      ErrorCase{"negative feature", Words{1, 6, -1}, -112},
                      ErrorCase{"store past the programs", imm(1) + Words{2, 5}, -112},
                      ErrorCase{"load past the programs", Words{1, 3, 1}, -112},
                      ErrorCase{"zone item not declared", Words{1, 0, 0}, -112},
                      ErrorCase{"histogram not declared", imm(0) + Words{37}, -112},
                      ErrorCase{"network not declared", imm(0) + Words{44}, -112},
                      ErrorCase{"table not declared", imm(1) + imm(0) + Words{45}, -112},
                      ErrorCase{"stop marker", imm(0) + Words{54, 254, 9292, 254} + kMarker, -110},
                      ErrorCase{"skip past the end", imm(0) + Words{54} + imm(1), -111}));

TEST(SbaPcodeProgram, OperandsPastTheProgramEndIt) {
  // Source 4 needs two more words, but only the closing 255 is left in this program. The section's
  // own 255 follows directly and must not be taken as the second operand.
  ParsedProgram p(programSection({{true, {1, 4}}}));
  EXPECT_EQ(p.run(), -111);
}

TEST(SbaPcodeProgram, AValueLeftOnTheStackFailsTheRun) {
  // Two pushes and one store leave one value behind. The run then returns a positive 1, so callers
  // must test for nonzero and not just for negative codes.
  ParsedProgram p(programSection({{true, imm(1) + imm(2) + Words{2, 0}}}));
  EXPECT_EQ(p.run(), 1);
  EXPECT_EQ(p.outputs[0], -999999) << "outputs are not written";
}

TEST(SbaPcodeProgram, StoredResultsReachLaterPrograms) {
  // Program 0 puts 42 into result 2, program 1 adds 1 to it and stores 43 as result 1, and the
  // empty program 2 leaves result 2 as it was. Program 0 is not an output, so results 1 and 2 move
  // up to outputs[0] and outputs[1] without a gap.
  ParsedProgram p(programSection({{false, imm(42) + Words{2, 2}},
                                  {true, Words{1, 3, 2} + imm(1) + Words{3, 2, 1}},
                                  {true, {}}}));
  ASSERT_EQ(p.parseResult(), 0);
  ASSERT_EQ(p.run(), 0);
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.outputs[0], 43);
  EXPECT_EQ(p.outputs[1], 42);
  // run() presets the outputs to -999999, so this shows that nothing is written past `count`.
  EXPECT_EQ(p.outputs[2], -999999);
}

// One 32-bit value as two words, high word first.
Words floatWords(float value) {
  std::uint32_t bits = 0;
  // Copies the bit pattern; a cast would convert the number. 1.0f is 0x3F800000 and becomes the
  // words 16256 and 0.
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<std::int16_t>(bits >> 16), static_cast<std::int16_t>(bits & 0xFFFF)};
}

// The block declares one network with index 0. The length word counts floats, not words: 20 values
// are announced as 20 and take 40 words.
Words networkBlock(const std::vector<float> &values) {
  Words block = {4, 1, 0, static_cast<std::int16_t>(values.size())};
  for (float v : values) block = block + floatWords(v);
  return block;
}

TEST(SbaPcodeProgram, NetworksRunLogisticLayers) {
  // Two inputs, two hidden units, one output.
  const std::vector<float> weights = {0.5f, -1.0f, 0.25f, 2.0f, 0.75f, -0.5f, 1.5f, -2.0f, 0.1f};
  // Three layers of 2, 2 and 1 units, then the weight count: 2 * (2 + 1) + 1 * (2 + 1) = 9, as
  // each unit has one weight per input and a bias. A count that disagrees with the layers is
  // refused at parse.
  std::vector<float> values = {3, 2, 2, 1, 9};
  values.insert(values.end(), weights.begin(), weights.end());
  // One scale and offset pair for each input, then one for the output.
  const std::vector<float> pairs = {0.01f, 0.0f, 0.02f, -1.0f, 1000.0f, 0.0f};
  values.insert(values.end(), pairs.begin(), pairs.end());
  // The inputs are pushed in order and the network's index last, on top.
  const Evaluated e = evaluate(imm(100) + imm(-50) + imm(0) + Words{44}, {}, networkBlock(values));
  ASSERT_EQ(e.code, 0);
  // Scaled inputs: 0 + 0.01 * 100 = 1 and -1 + 0.02 * -50 = -2. The scales are floats widened to
  // double, as the stored words hold only float precision.
  const double x0 = 0.0 + 0.01f * 100.0, x1 = -1.0 + static_cast<double>(0.02f) * -50.0;
  // Three weights per unit, the third being the bias. Unit 0 sums 0.5 + 2 + 0.25 = 2.75 and gives
  // about 0.940; unit 1 sums 2 - 1.5 - 0.5 = 0 and gives 0.5.
  auto unit = [&](int u) {
    const double s = x0 * weights[3 * u] + x1 * weights[3 * u + 1] + weights[3 * u + 2];
    return 1.0 / (1.0 + std::exp(-s));
  };
  const double h0 = unit(0), h1 = unit(1);
  const double out = 1.0 / (1.0 + std::exp(-(h0 * weights[6] + h1 * weights[7] + weights[8])));
  // The output unit gives about 0.6248, and the scaled 624.8 is truncated to 624, not rounded.
  EXPECT_EQ(e.value, static_cast<std::int32_t>(out * 1000.0));
}

// `declarations` is the section without its closing 255, and `code` is what the parse itself must
// return, before any run.
struct DeclarationCase {
  const char *what;
  Words declarations;
  std::int32_t code;
};

class SbaProgramDeclarations : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(SbaProgramDeclarations, AreRefusedWhenTheyDoNotFit) {
  const DeclarationCase &c = GetParam();
  // No programs are added, so the refusal comes from the declaration alone.
  ParsedProgram p(c.declarations + Words{255});
  EXPECT_EQ(p.parseResult(), c.code) << c.what;
}

// After the block's tag comes its count, and indexes must stay below it: {2, 1, 1, ...} declares
// one histogram but names index 1. The network has layers of 2 and 1 units, which need 1 * (2 + 1)
// = 3 weights, but states 2. {2, 3, 0} promises three histograms and ends inside the first.
INSTANTIATE_TEST_SUITE_P(
    Table, SbaProgramDeclarations,
    ::testing::Values(DeclarationCase{"unknown block", Words{9}, -6}, DeclarationCase{"version", Words{253, 8}, -10},
                      DeclarationCase{"histogram index past its count", Words{2, 1, 1, 10, 0, 5}, -25},
                      DeclarationCase{"histogram of width 0", Words{2, 1, 0, 10, 0, 0}, -25},
                      DeclarationCase{"lookup table divisor 0", Words{5, 1, 0, 10, 0, 0, 0}, -25},
                      DeclarationCase{"weight table divisor 0", Words{3, 1, 0, 4, 4, 0, 0, 1, 0, 0}, -25},
                      DeclarationCase{"program twice", Words{7, 2, 0, 0, 1, 255, 0, 0, 1, 255}, -25},
                      DeclarationCase{"item of an undeclared zone", Words{6, 1, 0, 0, 9}, -25},
                      DeclarationCase{"item kind 12", Words{6, 1, 0, 0, 12}, -22},
                      DeclarationCase{"network counts disagree", networkBlock({2, 2, 1, 2, 1, 1, 1, 1, 1, 1}), -25},
                      DeclarationCase{"section cut short", Words{2, 3, 0}, -25}));

TEST(SbaPcodeProgram, ProgramWordsAreCopied) {
  Words section = programSection({{true, imm(5) + Words{2, 0}}});
  ParsedProgram p(section);
  ASSERT_EQ(p.parseResult(), 0);
  std::fill(section.begin(), section.end(), 0);
  ASSERT_EQ(p.run(), 0);
  EXPECT_EQ(p.outputs[0], 5);
}

// The result points into `bins`, which must outlive it and not be resized. `total` has to equal
// the sum of the bins, since percentiles and means are taken from it.
SbaHistogram histogramOf(std::vector<std::int16_t> &bins, std::int32_t first, std::int32_t width) {
  std::int32_t total = 0;
  for (std::int16_t b : bins) total += b;
  return {bins.data(), static_cast<std::int32_t>(bins.size()), first, width, total};
}

TEST(SbaHistogramQuery, AnswersOnItsScale) {
  // Bin i stands for first + width * i, so the two filled bins, 2 and 7, are -80 and -30.
  std::vector<std::int16_t> bins = {0, 0, 4, 0, 0, 0, 0, 4, 0, 0};
  const SbaHistogram h = histogramOf(bins, -100, 10);
  const SbaHistogramQuery q(h);
  EXPECT_EQ(q.firstNonzero(), -80);
  EXPECT_EQ(q.lastNonzero(), -30);
  // Half of 8 samples is 4, which bin 2 already reaches; 100 percent needs bin 7.
  EXPECT_EQ(q.percentile(50), -80);
  EXPECT_EQ(q.percentile(100), -30);
  // Both bins hold 4 samples, and the tie goes to the lower one.
  EXPECT_EQ(q.mode(), -80);
  // The mean is taken over bin numbers in whole numbers and scaled afterwards: 36 / 8 = 4, giving
  // -60, where exact arithmetic would give -55.
  EXPECT_EQ(q.mean(), -100 + 10 * ((2 * 4 + 7 * 4) / 8));
  // 40 percent of 8 samples is 3.2, so both bins of 4 count, each once whatever its height: (2 +
  // 7) / 2 = 4.
  EXPECT_EQ(q.meanOfStrongBins(40), -100 + 10 * ((2 + 7) / 2));
  EXPECT_EQ(q.meanOfStrongBins(100), -100) << "no bin holds all samples";
  EXPECT_EQ(q.centroid(-100, -50), -80);
  EXPECT_EQ(q.centroid(-60, -40), -100 + 10 * (2 / 2)) << "a range without samples";
}

TEST(SbaHistogramQuery, EmptyHistograms) {
  std::vector<std::int16_t> bins(10, 0);
  const SbaHistogram h = histogramOf(bins, 20, 5);
  const SbaHistogramQuery q(h);
  // Without samples the first nonzero lies one bin past the end (70) and the last one before the
  // start (15), so first > last marks an empty histogram.
  EXPECT_EQ(q.firstNonzero(), 20 + 10 * 5);
  EXPECT_EQ(q.lastNonzero(), 20 - 5);
  EXPECT_EQ(q.percentile(37), 20);
  // A total of 0 must not be divided by; the answer falls back to the start of the scale.
  EXPECT_EQ(q.mean(), 20);
  EXPECT_EQ(q.meanOfStrongBins(50), 20 + 5 * (45 / 10)) << "a threshold of 0: every bin is strong";
}

// Ten planes of the 24 × 36 grid, all zero but what a test sets.
struct ZonePlanes {
  std::vector<std::int16_t> values = std::vector<std::int16_t>(10 * 864, 0);
  // The planes lie one after another, row by row, 24 * 36 = 864 words each: (9, 2, 3) is word 7776
  // + 72 + 3 = 7851.
  std::int16_t &at(int plane, int row, int column) { return values[plane * 864 + row * 36 + column]; }
};

// A zone takes 22 words whatever its kind, so the rest is filled with zeros; a shorter one would
// shift everything after it. Kind 0 begins with first row, first column, last row, last column,
// both ends included; kind 2 begins with its mask number.
Words zone(std::int16_t index, std::int16_t kind, Words rectangle) {
  rectangle.resize(20, 0);
  return Words{index, kind} + rectangle;
}

TEST(SbaZoneStatistics, MaskZonesFollowMarksOfTheSamePass) {
  ZonePlanes planes;
  planes.at(9, 2, 3) = 1;  // bit 0 of the second mask plane: mask 17
  planes.at(9, 5, 5) = 1;
  // Red at the two cells marked beforehand and at (7, 7), which gets its mark only during the run.
  planes.at(0, 2, 3) = 40, planes.at(0, 5, 5) = 2, planes.at(0, 7, 7) = 500;
  planes.at(6, 7, 7) = 50, planes.at(7, 7, 7) = 10;  // hue and saturation of (7, 7)
  // Zone 0: the whole grid, whose kind 11 item marks (7, 7) with mark 17;
  // zone 1: mask 17, summing red.
  const Words declarations = Words{0, 24, 36, 0, 0, 1, 2} + zone(0, 0, {0, 0, 23, 35, 3}) + zone(1, 2, {17}) +
                             Words{6, 2, 0, 0, 11, 40, 60, 5, 20, 17, 1, 0, 2};
  ParsedProgram p(programSection({{true, Words{1, 1, 0} + Words{1, 0, 1} + Words{3, 1, 5, 0, 3, 2, 0}}}, declarations));
  // The sum 40 + 2 + 500 = 542 includes (7, 7) only if zone 0's items run before zone 1's mask is
  // read, so the order of the zones counts. The 3 is the fifth word of zone 0, pushed by source 5.
  ASSERT_EQ(p.parseResult(), 0);
  ASSERT_EQ(p.run({}, planes.values.data()), 0);
  EXPECT_EQ(p.outputs[0], 0 + 542 + 3) << "kind 11 count 0 in A2, red sum, zone value";
  EXPECT_EQ(p.pcode()->program.items[0].accumulator[0], 1);
  // The mark is written into the caller's own planes, so a second run on the same planes would
  // find it already set.
  EXPECT_EQ(planes.at(9, 7, 7), 1);
}

TEST(SbaZoneStatistics, TextureItemsSkipTheBorder) {
  ZonePlanes planes;
  // Hue and saturation are the same in every cell, so it is position alone that keeps the cells of
  // row 0 out.
  for (int row = 0; row < 24; ++row)
    for (int column = 0; column < 36; ++column) planes.at(6, row, column) = 50, planes.at(7, row, column) = 10;
  const Words declarations = Words{0, 24, 36, 0, 0, 1, 1} + zone(0, 0, {0, 0, 0, 35, 0}) +
                             Words{6, 1, 0, 3, 5, 100, 0, -1, 0, 120, 0, 100};
  ParsedProgram p(programSection({{true, Words{1, 0, 0, 2, 0}}}, declarations));
  ASSERT_EQ(p.run({}, planes.values.data()), 0);
  EXPECT_EQ(p.outputs[0], 0) << "row 0 holds only border cells";
}

TEST(SbaZoneStatistics, HistogramItemsFillTheirHistogram) {
  ZonePlanes planes;
  // Column c holds 10 * c and the bins are 10 wide from 0, so each of bins 0 to 35 gets one
  // sample.
  for (int column = 0; column < 36; ++column) planes.at(3, 0, column) = static_cast<std::int16_t>(10 * column);
  const Words declarations = Words{0, 24, 36, 0, 0, 1, 1} + zone(0, 0, {0, 0, 0, 35, 0}) +
                             Words{2, 1, 0, 40, 0, 10} + Words{6, 1, 0, 3, 4, 0};
  ParsedProgram p(programSection({{true, imm(50) + imm(0) + Words{39, 2, 0}}}, declarations));
  ASSERT_EQ(p.run({}, planes.values.data()), 0);
  // 50 percent of 36 is 18 samples, and bins 0 to 17 hold exactly 18: 17 * 10 = 170.
  EXPECT_EQ(p.outputs[0], 170) << "half of 36 samples lies at or below bin 17";
  EXPECT_EQ(p.pcode()->program.histograms[0].total, 36);
}

// All three accumulators are compared, so a kind that uses one must leave the others 0. Kind 3
// shifts each square before adding: 18 + 19 + 21 + 36 + 38 + 40 = 172, where shifting the whole
// sum, 5554 >> 5, would give 173. Kinds 7 and 10 take the three axes from one cell: 36, -36, 72
// all belong to (3, 6), though the largest GM in the zone is -24.
struct ItemCase {
  std::int16_t kind, channel;
  std::int32_t accumulator[3];
};

class SbaZoneItemKinds : public ::testing::TestWithParam<ItemCase> {};

// Over the rectangle of rows 2 … 3, columns 4 … 6, where N = 10 × row +
// column and GM = −N, ILL = 2 × N.
TEST_P(SbaZoneItemKinds, AccumulateOverTheirZone) {
  const ItemCase &c = GetParam();
  ZonePlanes planes;
  for (int row = 0; row < 24; ++row)
    for (int column = 0; column < 36; ++column) {
      // N is different in each cell of the zone, so its smallest and largest values each point to
      // a single cell.
      const auto n = static_cast<std::int16_t>(10 * row + column);
      planes.at(3, row, column) = n, planes.at(4, row, column) = static_cast<std::int16_t>(-n);
      planes.at(5, row, column) = static_cast<std::int16_t>(2 * n);
    }
  const Words declarations =
      Words{0, 24, 36, 0, 0, 1, 1} + zone(0, 0, {2, 4, 3, 6, 0}) + Words{6, 1, 0, c.channel, c.kind};
  ParsedProgram p(programSection({{true, Words{1, 0, 0, 2, 0}}}, declarations));
  ASSERT_EQ(p.parseResult(), 0);
  ASSERT_EQ(p.run({}, planes.values.data()), 0);
  for (int a = 0; a < 3; ++a) EXPECT_EQ(p.pcode()->program.items[0].accumulator[a], c.accumulator[a]) << "kind " << c.kind;
}

// N over the zone: 24, 25, 26, 34, 35, 36 (sum 180).
INSTANTIATE_TEST_SUITE_P(Kinds, SbaZoneItemKinds,
                         ::testing::Values(ItemCase{0, 3, {24, 0, 0}}, ItemCase{1, 3, {36, 0, 0}},
                                           ItemCase{2, 3, {180, 0, 0}},
                                           ItemCase{3, 3, {(576 >> 5) + (625 >> 5) + (676 >> 5) + (1156 >> 5) +
                                                               (1225 >> 5) + (1296 >> 5),
                                                           0, 0}},
                                           ItemCase{7, 0, {36, -36, 72}}, ItemCase{9, 0, {6, 0, 0}},
                                           ItemCase{10, 0, {24, -24, 48}}));

TEST(SbaZoneStatistics, ItemsReadingChannelsOutsideThePlanesFail) {
  ZonePlanes planes;
  // Channel 8 lies inside the ten planes in memory but is a mask plane, not image data, so the sum
  // over it is refused with -21.
  const Words declarations = Words{0, 24, 36, 0, 0, 1, 1} + zone(0, 0, {0, 0, 1, 1, 0}) + Words{6, 1, 0, 8, 2};
  ParsedProgram p(programSection({{true, Words{1, 0, 0, 2, 0}}}, declarations));
  EXPECT_EQ(p.run({}, planes.values.data()), -21);
}

}  // namespace sba_pcode_program_test
