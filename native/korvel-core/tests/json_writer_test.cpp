/*
 * Tests the exact text that write_json produces for single and nested values and for the two reply
 * envelopes, and that reals read back unchanged.
 */
#include "json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvel {
namespace {

TEST(JsonWriter, WritesCanonicalCompactJson) {
  // Keys sort by byte, so Z (5A) precedes z (7A) and the key that starts with C3. 0.1f is not 0.1
  // once widened to double, hence its long form. The slash and the byte 7F pass unescaped.
  struct Case {
    Json value;
    const char *text;
  } cases[] = {
      {Json{{"scans", Json::array()}, {"ok", true}}, R"({"ok":true,"scans":[]})"},
      {Json{{"b", 1}, {"a", Json{{"z", 1}, {"Z", 2}, {"\xC3\xA9", 3}}}},
       "{\"a\":{\"Z\":2,\"z\":1,\"\xC3\xA9\":3},\"b\":1}"},
      {2.0, "2.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1e100, "1e+100"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {42, "42"},
      {-7, "-7"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {nullptr, "null"},
      {Json::array({true, false, nullptr}), "[true,false,null]"},
      {"quote\" back\\ slash/", R"("quote\" back\\ slash/")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
      {"\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(write_json(c.value), c.text);
  }
}

TEST(JsonWriter, ShortestFormReadsBack) {
  // 5e-324 is the smallest positive double and 1.7976931348623157e308 the largest finite one;
  // equality is exact, so a lost last digit fails.
  for (double v : {1.0 / 3.0, 5e-324, 1.7976931348623157e308, 0.3, 2.5e-7}) {
    std::string text = write_json(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

TEST(JsonWriter, Envelopes) {
  EXPECT_EQ(write_json(error_reply("no roll open")), R"({"error":"no roll open","ok":false})");
  EXPECT_EQ(write_json(ok_reply({{"scans", Json::array({1})}})), R"({"ok":true,"scans":[1]})");
  // With no fields the envelope holds just the flag.
  EXPECT_EQ(write_json(ok_reply()), R"({"ok":true})");
}

}  // namespace
}  // namespace korvel
