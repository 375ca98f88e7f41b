/*
 * Tests the JSON reader at three levels: whole values through parse_json, lists of number lists
 * through read_number_lists, and single steps through JsonReader itself. Failures are mostly
 * compared as complete texts, which fixes both the wording and the line and column. Two helpers
 * turn a thrown Failure into its text, or into "(no error)" when nothing was thrown.
 */
#include "json_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "failure.h"

namespace korvel {
namespace {

std::string parse_error(std::string_view text) {
  try {
    parse_json(text);
  } catch (const Failure &f) {
    return f.what();
  }
  return "(no error)";
}

TEST(JsonReader, ReadsValues) {
  EXPECT_EQ(parse_json(R"( {"a": [1, -2, 3.5, true, null], "b": "x\u00e9\ud83c\udf9e\n"} )"),
            Json({{"a", {1, -2, 3.5, true, nullptr}}, {"b", "x\xC3\xA9\xF0\x9F\x8E\x9E\n"}}));
  // 2^64 - 1 is the largest unsigned value and -2^63 the smallest signed one; one more than the
  // former no longer fits an integer and becomes a real.
  EXPECT_TRUE(parse_json("18446744073709551615").is_number_unsigned());
  EXPECT_TRUE(parse_json("-9223372036854775808").is_number_integer());
  EXPECT_TRUE(parse_json("18446744073709551616").is_number_float());
  // Underflow gives zero, whereas overflow such as 1e999 is an error.
  EXPECT_EQ(parse_json("1e-400"), 0.0);
}

TEST(JsonReader, ReportsSyntaxErrorsWithPositions) {
  // Columns count from 1 and name the character at which reading failed: in [1 2] the 2 is the
  // fourth. At the end of the text the column is that of the last character, hence 0 for empty
  // text. A newline starts the count again.
  struct Case {
    const char *text;
    const char *error;
  } cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1,", "EOF while parsing a list at line 1 column 3"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"[1]x", "trailing characters at line 1 column 4"},
      {"\"a\\qb\"", "invalid escape at line 1 column 4"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e999", "number out of range at line 1 column 5"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trux", "expected ident at line 1 column 4"},
      {"@", "expected value at line 1 column 1"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"[\n  1,\n  }", "expected value at line 3 column 3"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(parse_error(c.text), c.error) << c.text;
  }
}

TEST(JsonReader, LimitsNesting) {
  std::string deep(JsonReader::kMaxDepth, '[');
  deep += std::string(JsonReader::kMaxDepth, ']');
  EXPECT_NO_THROW(parse_json(deep));
  std::string deeper(JsonReader::kMaxDepth + 1, '[');
  deeper += std::string(JsonReader::kMaxDepth + 1, ']');
  // The expected column 129 is the first bracket past the limit, so the test also ties kMaxDepth
  // to 128.
  EXPECT_EQ(parse_error(deeper), "recursion limit exceeded at line 1 column 129");
  // Far deeper input fails the same way instead of exhausting the stack.
  EXPECT_NE(parse_error(std::string(1000000, '[')).find("recursion limit exceeded"), std::string::npos);
}

std::string shape_error(std::string_view text) {
  try {
    read_number_lists(text);
  } catch (const Failure &f) {
    return f.what();
  }
  return "(no error)";
}

TEST(JsonReader, ReadsListsOfNumberLists) {
  auto lists = read_number_lists(" [[0.1, 0, 1, 2.5, -3], [], [7]] ");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0], (std::vector<double>{0.1, 0, 1, 2.5, -3}));
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[2], std::vector<double>{7});
  EXPECT_TRUE(read_number_lists("[]").empty());
}

TEST(JsonReader, ReportsWrongKindsWhereTheyStand) {
  // For a value of the wrong kind the column is that of its last character: in [[1, "a"]] the
  // closing quote is the eighth.
  struct Case {
    const char *text;
    const char *error;
  } cases[] = {
      {"{}", "invalid type: an object, expected a list of lists of numbers at line 1 column 2"},
      {"[[1], 2]", "invalid type: integer `2`, expected a list of numbers at line 1 column 7"},
      {"[[1, \"a\"]]", "invalid type: string \"a\", expected a number at line 1 column 8"},
      {"[[null]]", "invalid type: null, expected a number at line 1 column 6"},
      {"[[true]]", "invalid type: boolean `true`, expected a number at line 1 column 6"},
      {"[[1],]", "trailing comma at line 1 column 6"},
      {"[[1] [2]]", "expected `,` or `]` at line 1 column 6"},
      {"[[1]] [", "trailing characters at line 1 column 7"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(shape_error(c.text), c.error) << c.text;
  }
}

TEST(JsonReader, UnsignedIntegers) {
  // Reading follows the text's order: begin_list, next_item before each number, next_item
  // returning false at the closing bracket, then end.
  JsonReader ok("[3, 18446744073709551615]");
  ok.begin_list("a list");
  ASSERT_TRUE(ok.next_item());
  EXPECT_EQ(ok.unsigned_integer("an index"), 3u);
  ASSERT_TRUE(ok.next_item());
  EXPECT_EQ(ok.unsigned_integer("an index"), 18446744073709551615u);
  EXPECT_FALSE(ok.next_item());
  ok.end();

  JsonReader negative("-1");
  try {
    negative.unsigned_integer("an index");
    FAIL();
  } catch (const Failure &f) {
    // A negative number is reported as an invalid value, not an invalid type.
    EXPECT_STREQ(f.what(), "invalid value: integer `-1`, expected an index at line 1 column 2");
  }
}

}  // namespace
}  // namespace korvel
