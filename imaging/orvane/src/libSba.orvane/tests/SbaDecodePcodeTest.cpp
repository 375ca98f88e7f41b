// Decoding a pcode block: byte order, header tags, defaults, the program
// loader and the refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "SbaPcodeBuilder.h"

namespace sba_decode_pcode_test {

using namespace sba_testing;

// Checks the pcode decoder by building blocks of 16-bit words, decoding them and reading the
// resulting tables, settings and program counts. This holder owns the decoded pcode and releases
// it when the test ends, also after a failed assertion. Blocks are put together from header tags
// and a program section, mostly the shared one with 31 constant programs. The refusal cases run
// through one parameterized test that expects the same error code and an untouched result pointer.
struct Decoded {
  std::int32_t code;
  SbaPcode *pcode = nullptr;
  ~Decoded() { SbaFreePcode(pcode); }
};

// The decoder takes its length in bytes, so a negative length stands for the whole block, two
// bytes a word. An explicit length lets a test claim a size that differs from the block's.
std::int32_t decode(const Words &block, SbaPcode **out, std::int32_t length = -1) {
  return SbaDecodePcode(block.data(), length < 0 ? static_cast<std::int32_t>(2 * block.size()) : length, out);
}

const Words kSection = programSection(constantPrograms(31));

TEST(SbaDecodePcode, EmptyHeaderKeepsTheDefaults) {
  Decoded d;
  ASSERT_EQ(decode(pcodeBlock({}, kSection), &d.pcode), 0);
  // Without a tag that fills a request table, its words keep all bits set.
  for (const SbaStatsRequest &r : d.pcode->request)
    for (std::uint16_t w : r.word) EXPECT_EQ(w, 0xFFFF);
  const std::int16_t expected[45] = {518, 345, 518, 345, 105, 58, 330, 10, 330, 30,  150, 150, 150, 0, 605,
                                     258, 250, 50,  0,   0,   0,  100, 3,  10,  1500, 0,  0,   0,   0, 0,
                                     0,   0,   0,   0,   0,   0,  0,   0,  0,   0,    0,  0,   0,   0, 0};
  for (int i = 0; i < 45; ++i) EXPECT_EQ(d.pcode->params.value[i], expected[i]) << "setting " << i;
  EXPECT_EQ(d.pcode->program.outputCount, 31);
  EXPECT_EQ(d.pcode->program.itemCount, 0);
}

TEST(SbaDecodePcode, HeaderTagsFillTheirPlaces) {
  Words table(22);
  for (int i = 0; i < 22; ++i) table[i] = static_cast<std::int16_t>(100 + i);
  // A tag is its number, a word count and that many words. Tags 45 and 99 have no expectation
  // below; they show that the decoder reads on past them and still succeeds.
  const Words tags = Words{14, 22} + table + Words{16, 1, 60, 33, 1, 100, 22, 1, 7, 34, 1, -3, 46, 1, 9, 57, 1, 11} +
                     Words{45, 3, 5, 5, 5} + Words{58, 1, 41, 59, 1, 42} + Words{99, 0};
  Decoded d;
  ASSERT_EQ(decode(pcodeBlock(tags, kSection), &d.pcode), 0);
  EXPECT_EQ(d.pcode->request[3].word[0], 100);
  EXPECT_EQ(d.pcode->request[3].word[21], 121);
  EXPECT_EQ(d.pcode->request[2].word[0], 0xFFFF);
  // Settings 0 and 1 follow from tag 16: 60 hundredths of 864 is 518.4, stored as 518, and 346 is
  // the rest. Tag 33 with 100 gives the full 864, and its partner is 1, not 0. The other values
  // land unchanged, such as tag 22 in setting 9.
  const std::pair<int, int> settings[] = {{0, 518}, {1, 346}, {2, 864}, {3, 1}, {9, 7},
                                          {20, -3}, {31, 9},  {42, 11}, {43, 41}, {44, 42}};
  for (const auto &[at, value] : settings) EXPECT_EQ(d.pcode->params.value[at], value) << "setting " << at;
}

TEST(SbaDecodePcode, SwappedBlockDecodesLikeItsTwin) {
  const Words block = pcodeBlock(Words{17, 1, 333, 59, 1, -5}, kSection);
  Decoded plain, swapped;
  ASSERT_EQ(decode(block, &plain.pcode), 0);
  ASSERT_EQ(decode(swappedWords(block), &swapped.pcode), 0);
  // The comparison stops where the program begins; of the program, only the output count is
  // checked, further down.
  EXPECT_EQ(std::memcmp(plain.pcode, swapped.pcode, offsetof(SbaPcode, program)), 0);
  EXPECT_EQ(swapped.pcode->params.value[4], 333);
  EXPECT_EQ(swapped.pcode->program.outputCount, 31);
}

struct RefusalCase {
  const char *what;
  Words block;
  std::int32_t length;
};

class SbaDecodePcodeRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SbaDecodePcodeRefuses, WithItsCode) {
  const RefusalCase &c = GetParam();
  // A marker address that is compared but never dereferenced. It stays outside Decoded, whose
  // destructor would hand it to SbaFreePcode.
  SbaPcode *out = reinterpret_cast<SbaPcode *>(0x1234);
  EXPECT_EQ(decode(c.block, &out, c.length), 6312) << c.what;
  EXPECT_EQ(out, reinterpret_cast<SbaPcode *>(0x1234)) << "the result word is left alone";
}

// The length -1 passes the true size, so those cases fail by content. The odd length is twice a
// word count plus 9, hence odd for a section of any size. In the tag block case, tag 11 announces
// 22 words and two follow. The counts 30 and 136 lie one outside the range whose ends the next
// test accepts.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SbaDecodePcodeRefuses,
    ::testing::Values(RefusalCase{"first word", Words{250, 0} + kSection, -1},
                      RefusalCase{"no end word", Words{251, 0, 17, 1, 5}, -1},
                      RefusalCase{"end word with a high byte", Words{251, 0, 0x01FA, 0} + kSection, -1},
                      RefusalCase{"odd length", pcodeBlock({}, kSection), static_cast<std::int32_t>(2 * kSection.size() + 9)},
                      RefusalCase{"tag block past the end", Words{251, 0, 11, 22, 1, 2}, -1},
                      RefusalCase{"30 outputs", pcodeBlock({}, programSection(constantPrograms(30))), -1},
                      RefusalCase{"136 outputs", pcodeBlock({}, programSection(constantPrograms(136))), -1},
                      RefusalCase{"wrong version", pcodeBlock({}, Words{253, 8, 255}), -1},
                      RefusalCase{"section without its end", pcodeBlock({}, Words{253, 9}), -1}));

TEST(SbaDecodePcode, OutputCountsAtTheEdgesAreTaken) {
  for (std::int32_t n : {31, 135}) {
    Decoded d;
    ASSERT_EQ(decode(pcodeBlock({}, programSection(constantPrograms(n))), &d.pcode), 0) << n;
    EXPECT_EQ(d.pcode->program.outputCount, n);
  }
}

TEST(SbaDecodePcode, ZoneItemsMarkTheProgramAsNotRunByTheBalance) {
  const Words zones = {1, 1, 0, 0, 0, 0, 23, 35, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Words items = {6, 2, 0, 3, 2, 0, 0, 9};
  Decoded d;
  ASSERT_EQ(decode(pcodeBlock({}, programSection(constantPrograms(31), zones + items)), &d.pcode), 0);
  EXPECT_EQ(d.pcode->program.itemCount, 2);
  std::int32_t flag = 0;
  // Reads the item count again as four raw bytes at the sum of the two offsets, which ties the
  // field to its place and width in memory as well as to its name.
  std::memcpy(&flag, reinterpret_cast<const std::uint8_t *>(d.pcode) + offsetof(SbaPcode, program) +
                         offsetof(SbaPcodeProgram, itemCount), sizeof flag);
  EXPECT_EQ(flag, 2);
}

}  // namespace sba_decode_pcode_test
