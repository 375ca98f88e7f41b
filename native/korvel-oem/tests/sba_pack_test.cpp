// The records the scene balance packs from its parameter block for the
// guest: the order parameters and the preference record.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sba_session.h"

namespace korvel {
namespace {

std::int16_t word16(const std::vector<std::uint8_t> &bytes, std::size_t offset) {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::vector<std::int16_t> words16(const std::vector<std::uint8_t> &bytes) {
  std::vector<std::int16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(word16(bytes, i));
  return words;
}

const char *const kValues =
    "fpa = 1 2 3\nneu = 4 5 6\nneo = 7 8 9\nfmt = 10\ndmd = 11 12 13\nfpo = 14 15 16\npcls = 17\npcwf = 18\n"
    "ix_pcwf = 19\nnonflashadj = 20\ncmm = 21\nfog = 22\nfxr = 23\nblk = 24\nbxr = 25\nll1 = 26\nll2 = 27\n"
    "ll3 = 28\nmff = 29\norderfpolowsatlimit = 30\norderfpohighsatlimit = 31\norderfpominweight = 32\n"
    "orderfpomaxweight = 33\norderfpouseexpandedsatlimit = 34\nmaxframestofos = 35\n";

TEST(SbaPack, OrderParameters) {
  const std::vector<std::uint8_t> record = oem_sba_order_params(oem_sba_param_block(oem_dpi_parse(kValues)));
  ASSERT_EQ(record.size(), 56u);
  EXPECT_EQ(words16(record), (std::vector<std::int16_t>{14, 15, 16, 11, 12, 13, 18, 19, 20, 22, 23, 24, 25, 29,
                                                        30, 31, 32, 33, 34, 0,  0,  0,  0,  0,  0,  0,  0,  0}));
}

TEST(SbaPack, PreferenceRecord) {
  const std::vector<std::uint8_t> record =
      oem_sba_prefs_record(oem_sba_param_block(oem_dpi_parse(kValues)), 0x12345678);
  ASSERT_EQ(record.size(), 72u);
  std::vector<std::int16_t> words = words16(record);
  EXPECT_EQ((std::vector<std::int16_t>(words.begin(), words.begin() + 22)),
            (std::vector<std::int16_t>{14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 17, 18, 19, 20, 10, 50, 83}));
  EXPECT_EQ(static_cast<std::uint32_t>(record[44] | record[45] << 8 | record[46] << 16 | record[47] << 24),
            0x12345678u + 44);
  // ll3 is not copied; 140 sits between ll2 and mff.
  EXPECT_EQ((std::vector<std::int16_t>(words.begin() + 24, words.end())),
            (std::vector<std::int16_t>{21, 22, 23, 24, 25, 26, 27, 140, 29, 0, 0, 0}));
}

TEST(SbaPack, NeutralLimitsAndBalancePoint) {
  struct Case {
    const char *values;
    std::int16_t under, over, point;
  } cases[] = {
      {"neutralunderconstraint = -1.5\nneutraloverconstraint = 2.25\nneutralbutton = 3\nneutralbalancepoint = 100\n",
       -4, 6, 173},
      {"neutralunderconstraint = 1e9\nneutraloverconstraint = nan\nneutralbutton = 1\nneutralbalancepoint = -100\n",
       32767, 0, -173},
      // 1 × 1.73205 is 1.73 and rounds to 2; 20000 × 1.73205 is past the limit.
      {"neutralunderconstraint = -1e9\nneutralbutton = 1\nneutralbalancepoint = 1\n", -32768, 0, 2},
      {"neutralbalancepoint = 20000\n", 0, 0, 32767},
      {"neutralbalancepoint = -3\n", 0, 0, -5},
  };
  for (const Case &c : cases) {
    const std::vector<std::uint8_t> record =
        oem_sba_prefs_record(oem_sba_param_block(oem_dpi_parse(c.values)), 0);
    EXPECT_EQ((std::array<std::int16_t, 3>{word16(record, 66), word16(record, 68), word16(record, 70)}),
              (std::array<std::int16_t, 3>{c.under, c.over, c.point}))
        << c.values;
  }
}

TEST(SbaPack, ARowPastTheBlockOrTheRecordIsRefused) {
  const SbaParamBlock block;
  const SbaPackRow pastBlock[] = {{0, 110, 2}};
  const SbaPackRow pastRecord[] = {{6, 0, 2}};
  EXPECT_THROW(oem_sba_pack(block, pastBlock, 56), std::logic_error);
  EXPECT_THROW(oem_sba_pack(block, pastRecord, 8), std::logic_error);
  const SbaPackRow fits[] = {{6, 108, 2}};
  EXPECT_EQ(oem_sba_pack(block, fits, 10).size(), 10u);
}

}  // namespace
}  // namespace korvel
