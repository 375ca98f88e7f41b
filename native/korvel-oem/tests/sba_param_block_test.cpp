// The scene-balance parameter block and the "mindmin" triple.
#include "sba_param_block.h"

#include <gtest/gtest.h>

#include <cstring>

#include "failure_text.h"

namespace korvel {
namespace {

using testing::failure_text;

TEST(SbaParamBlock, EveryKeyLandsAtItsOffset) {
  // Each slot key gets a number of its own; three-slot keys count up.
  struct Row {
    const char *key;
    std::size_t offset, count;
  } rows[] = {{"fpa", 0, 3},          {"neu", 6, 3},
              {"neo", 12, 3},         {"foson", 18, 1},
              {"usehistory", 20, 1},  {"fmt", 22, 1},
              {"dmd", 24, 3},         {"fpo", 30, 3},
              {"pcls", 36, 1},        {"pcwf", 38, 1},
              {"ix_pcwf", 40, 1},     {"nonflashadj", 42, 1},
              {"cmm", 44, 1},         {"fog", 46, 1},
              {"fxr", 48, 1},         {"blk", 50, 1},
              {"bxr", 52, 1},         {"ll1", 54, 1},
              {"ll2", 56, 1},         {"ll3", 58, 1},
              {"mff", 60, 1},         {"maxframestofos", 62, 1},
              {"splicepct", 64, 1},   {"orderfpolowsatlimit", 66, 1},
              {"orderfpohighsatlimit", 68, 1}, {"orderfpominweight", 70, 1},
              {"orderfpomaxweight", 72, 1},    {"orderfpouseexpandedsatlimit", 74, 1},
              {"minpeakheight", 76, 1},        {"minpeakdist", 78, 1},
              {"neutralbutton", 96, 1},        {"neutralbalancepoint", 98, 1},
              {"writedebugimages", 100, 1},    {"mindmin", 104, 3}};
  std::string text = "NeutralUnderConstraint = 0.75\nneutraloverconstraint = -2.5e3 ignored\n";
  std::int16_t next = -300;
  for (const Row &row : rows) {
    text += std::string(row.key) + " =";
    for (std::size_t i = 0; i < row.count; ++i) text += " " + std::to_string(next + static_cast<int>(i));
    text += " 9999\n";  // an extra word, ignored
    next = static_cast<std::int16_t>(next + 17);
  }
  const SbaParamBlock block = oem_sba_param_block(oem_dpi_parse(text));
  std::array<std::uint8_t, SbaParamBlock::kSize> expected{};
  next = -300;
  for (const Row &row : rows) {
    for (std::size_t i = 0; i < row.count; ++i) {
      const auto value = static_cast<std::uint16_t>(next + static_cast<int>(i));
      expected[row.offset + 2 * i] = static_cast<std::uint8_t>(value & 0xFF);
      expected[row.offset + 2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    next = static_cast<std::int16_t>(next + 17);
  }
  const double under = 0.75, over = -2500.0;
  std::memcpy(&expected[80], &under, 8);
  std::memcpy(&expected[88], &over, 8);
  EXPECT_EQ(block.bytes, expected);
  EXPECT_EQ(block.slot(0), -300);
  EXPECT_EQ(block.real(88), -2500.0);
}

TEST(SbaParamBlock, NumbersAreTruncatedAndLimited) {
  struct Case {
    const char *words;
    std::array<std::int16_t, 3> slots;
  } cases[] = {
      {"1.9 -2.7 40000", {1, -2, 32767}},
      {"nan -inf +inf", {0, -32768, 32767}},
      {"-40000 -0.5 1e2", {-32768, 0, 100}},
  };
  for (const Case &c : cases) {
    const SbaParamBlock block = oem_sba_param_block(oem_dpi_parse(std::string("fpa = ") + c.words + "\n"));
    EXPECT_EQ((std::array<std::int16_t, 3>{block.slot(0), block.slot(2), block.slot(4)}), c.slots) << c.words;
  }
  // Absent and empty keys leave zeros.
  EXPECT_EQ(oem_sba_param_block(oem_dpi_parse("fpa =\nother = 5\n")).bytes, (std::array<std::uint8_t, 112>{}));
}

TEST(SbaParamBlock, TheFirstBadKeyIsReported) {
  struct Case {
    const char *text, *message;
  } cases[] = {
      {"fpa = 1 2\n", "fpa needs 3 values"},
      {"mindmin = 1 2\nfpa = 1 2 3\n", "mindmin needs 3 values"},
      {"mff = 2x\nfpa = 1 2\n", "fpa needs 3 values"},
      {"mff = 2x\n", "mff: not a number: 2x"},
      {"neu = 1 0x10 3\n", "neu: not a number: 0x10"},
      {"neutraloverconstraint = high\n", "neutraloverconstraint: not a number: high"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(failure_text([&] { oem_sba_param_block(oem_dpi_parse(c.text)); }), c.message) << c.text;
}

TEST(SbaMindmin, ThreeIntegersOrAMessage) {
  EXPECT_EQ(oem_sba_mindmin(oem_dpi_parse("MinDmin = 200 -3 +4100 5\n")), (std::array<std::int64_t, 3>{200, -3, 4100}));
  struct Case {
    const char *text, *message;
  } cases[] = {
      {"", "mindmin missing from the .dpi"},
      {"mindmin =\n", "mindmin missing from the .dpi"},
      {"mindmin = 1 2.5 3\n", "not an integer: 2.5"},
      {"mindmin = 1 x\n", "not an integer: x"},
      {"mindmin = 1 2\n", "mindmin needs 3 values"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(failure_text([&] { oem_sba_mindmin(oem_dpi_parse(c.text)); }), c.message) << c.text;
}

}  // namespace
}  // namespace korvel
