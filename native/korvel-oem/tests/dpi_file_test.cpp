// The parameter-file reader and its value accessors.
#include "dpi_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "failure_text.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::TempDir;

using testing::failure_text;

TEST(DpiRead, KeysWordsCommentsAndLatin1) {
  // The first equals sign ends the key, and later ones are words of the value. Keys are
  // lowercased, also beyond ASCII, and a repeated key replaces the earlier words instead of adding
  // to them. A line without an equals sign is skipped, but one that starts with it is stored under
  // the empty key. Latin-1 bytes come out as UTF-8, so E9 becomes C3 A9.
  DpiValues values = oem_dpi_parse(
      "  Scale = 1.5  2  # a comment\r\n"
      "= empty key\n"
      "no equals sign\n"
      "Twice = a\n"
      "twice = b c\n"
      "eq = x = y\n"
      "blank =\n"
      "Name = Caf\xE9\n"
      "\xC9T\xC9 = 1\n");
  EXPECT_EQ(values["scale"], (std::vector<std::string>{"1.5", "2"}));
  EXPECT_EQ(values[""], (std::vector<std::string>{"empty", "key"}));
  EXPECT_EQ(values["twice"], (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(values["eq"], (std::vector<std::string>{"x", "=", "y"}));
  EXPECT_TRUE(values["blank"].empty());
  EXPECT_EQ(values["name"], (std::vector<std::string>{"Caf\xC3\xA9"}));
  EXPECT_EQ(values.count("\xC3\xA9t\xC3\xA9"), 1u);
  EXPECT_EQ(values.count("no equals sign"), 0u);

  // This path is never opened; the accessors only quote it in their messages.
  const std::filesystem::path path = "/p.dpi";
  // A key without words gives the same message as a key that is not there at all.
  EXPECT_EQ(failure_text([&] { oem_dpi_str(values, path, "blank"); }), "blank missing from /p.dpi");
  EXPECT_EQ(failure_text([&] { oem_dpi_str(values, path, "absent"); }), "absent missing from /p.dpi");
  // Only the first of the two words, 1.5 and 2, is read.
  EXPECT_EQ(oem_dpi_float(values, path, "scale"), 1.5);
  EXPECT_EQ(failure_text([&] { oem_dpi_float(values, path, "name"); }), "name: not a number");
}

TEST(DpiRead, NumbersAndIntegers) {
  DpiValues values = oem_dpi_parse("a = -2.5e1\nb = +inf\nc = nan\nd = 0x10\n");
  EXPECT_EQ(oem_dpi_float(values, "/x", "a"), -25.0);
  EXPECT_TRUE(std::isinf(oem_dpi_float(values, "/x", "b")));
  EXPECT_TRUE(std::isnan(oem_dpi_float(values, "/x", "c")));
  // Hex is refused, although the C library's strtod would read it as 16.
  EXPECT_EQ(failure_text([&] { oem_dpi_float(values, "/x", "d"); }), "d: not a number");
  EXPECT_EQ(oem_parse_int("+12"), 12);
  EXPECT_EQ(oem_parse_int("-7"), -7);
  EXPECT_EQ(failure_text([] { oem_parse_int("1.5"); }), "not an integer: 1.5");
  EXPECT_EQ(failure_text([] { oem_parse_int("-"); }), "not an integer: -");
  // Twenty nines exceed even an unsigned 64-bit integer; such a word is refused, not clamped to
  // the largest value.
  EXPECT_EQ(failure_text([] { oem_parse_int("99999999999999999999"); }), "not an integer: 99999999999999999999");
}

// Numbers beyond the range of a double read as 0 or infinity by their size,
// however they are written: a long run of zeros after the point is as tiny
// as a large negative exponent.
TEST(DpiRead, NumbersOutOfRangeByTheirSize) {
  // With 400 zeros after the point, a following 1 is worth 1e-401, far below the smallest double.
  // The exponent counts together with the zeros: 1e5 only lifts it to 1e-396, still 0, while 1e800
  // lifts it to 1e399, which is infinity.
  const std::string zeros(400, '0');
  struct Case {
    std::string word;
    double value;
  } cases[] = {
      {"0." + zeros + "1", 0.0},
      {"-0." + zeros + "1", -0.0},
      {"+0." + zeros + "25", 0.0},
      {"0." + zeros + "1e5", 0.0},
      {"1e-400", 0.0},
      {"1" + zeros, HUGE_VAL},
      {"-1" + zeros + ".5", -HUGE_VAL},
      {"0." + zeros + "1e800", HUGE_VAL},
      {"1e400", HUGE_VAL},
      {"1e-99999999999999999999", 0.0},
      {"1e99999999999999999999", HUGE_VAL},
  };
  for (const Case &c : cases) {
    const std::optional<double> value = oem_parse_float(c.word);
    // The assertion ends the test before an empty optional could be dereferenced below.
    ASSERT_TRUE(value.has_value()) << c.word;
    EXPECT_EQ(*value, c.value) << c.word;
    // -0.0 equals 0.0, so the comparison above cannot see a lost minus sign; the sign bit can.
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.word;
  }
  // Within range, many zeros change nothing.
  EXPECT_EQ(oem_parse_float("0." + std::string(300, '0') + "1"), 1e-301);
  // Leading zeros add digits but no size, so 405 of them still leave 2.5.
  EXPECT_EQ(oem_parse_float("00000" + zeros + "2.5"), 2.5);
}

TEST(DpiRead, WordsAsWrittenTruthAndNumberLists) {
  DpiValues values = oem_dpi_parse("Pcode = CN-Default.PCD more\nempty =\n");
  // Only the key is lowercased. The value keeps its case, as a file name needs, and the second
  // word is ignored.
  EXPECT_EQ(oem_dpi_string(values, "pcode"), "CN-Default.PCD");
  EXPECT_EQ(failure_text([&] { oem_dpi_string(values, "empty"); }), "empty missing from the .dpi");
  EXPECT_EQ(failure_text([&] { oem_dpi_string(values, "absent"); }), "absent missing from the .dpi");
  // Only the exact word "true" counts here, unlike the contrast stage's switch, which also takes
  // TRUE and 1.
  struct Truth {
    const char *word;
    bool value;
  } truths[] = {{"true", true}, {"True", false}, {"yes", false}, {"1", false}, {"", false}};
  for (const Truth &t : truths) EXPECT_EQ(oem_dpi_is_true(t.word), t.value) << t.word;
  // Words that are not numbers, here x and 0x10, are skipped instead of refused. The no-break
  // space C2 A0 separates words too. The literal is split before the 4 because a hex escape would
  // otherwise take in that digit.
  const std::vector<double> numbers = oem_dpi_float_list(" 1.5 x -2e1\t0x10 +3 \xc2\xa0" "4 nan");
  ASSERT_EQ(numbers.size(), 5u);
  // The last element is NaN and would make any comparison fail, so the first four are compared and
  // it is checked separately.
  EXPECT_EQ((std::vector<double>(numbers.begin(), numbers.end() - 1)), (std::vector<double>{1.5, -20.0, 3.0, 4.0}));
  EXPECT_TRUE(std::isnan(numbers.back()));
  EXPECT_TRUE(oem_dpi_float_list("").empty());
}

TEST(DpiRead, Utf8Forms) {
  // The refused forms are a bare Latin-1 byte, an overlong encoding (C0 AF), a surrogate (ED A0
  // 80), a code point above U+10FFFF (F4 90 80 80), a sequence cut short and a lone continuation
  // byte.
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain", true},         {"caf\xc3\xa9", true},     {"\xf0\x9f\x8e\x9e", true},
      {"caf\xe9", false},      {"\xc0\xaf", false},       {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false}, {"\xe2\x82", false},  {"\x80", false},
  };
  for (const Case &c : cases) EXPECT_EQ(oem_is_utf8(c.bytes), c.valid) << c.bytes;
  // Splitting must go by code points, not bytes. E3 80 80 is the ideographic space and separates
  // words, while the second byte of C3 85 is 85, which is white space only as the code point
  // U+0085 and must not cut the letter in two.
  EXPECT_EQ(oem_utf8_split_words("a\xe3\x80\x80" "b  \xc3\x85" "c\n"),
            (std::vector<std::string_view>{"a", "b", "\xc3\x85" "c"}));
}

TEST(DpiRead, MissingFile) {
  TempDir dir;
  EXPECT_EQ(failure_text([&] { oem_dpi_read(dir / "none.dpi"); }),
            (dir / "none.dpi").string() + ": No such file or directory");
}

}  // namespace
}  // namespace korvel
