// The text forms of the twenty value types, read and written through typed
// nodes, and the wide/narrow conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "PmtMetadataT.h"
#include "pmtFormatReal.h"
#include "pmtNarrow.h"
#include "pmtWiden.h"

namespace pmt_text_form_test {

std::u16string wide(const std::string &text) { return pmtWiden(std::string_view(text)); }

// Sets a node of T holding `initial` from `text`; answers the value's text.
template <class T>
std::string readBack(const T &initial, const std::string &text) {
  PmtMetadataT<T> node("N", PmtValueTraits<T>::typeName(), PmtValueTraits<T>::typeCode, initial, "false");
  node.setValueText(pmtWiden(std::string_view(text)));
  EXPECT_TRUE(node.isValueSet());
  return pmtNarrow(node.getValueText()).str();
}

struct Case {
  const char *type;
  std::function<std::string()> run;
  const char *expected;
};

TEST(PmtTextForm, OneTableOverEveryType) {
  using V = std::vector<std::int32_t>;
  const Case cases[] = {
      {"char 300 keeps the low byte", [] { return readBack<char>(0, "300"); }, "44"},
      {"char -1", [] { return readBack<char>(0, "-1"); }, "-1"},
      {"char 65 is a number", [] { return readBack<char>(65, ""); }, "65"},
      {"char without number keeps", [] { return readBack<char>(9, "x"); }, "9"},
      {"char 70000 keeps", [] { return readBack<char>(9, "70000"); }, "9"},
      {"unsigned char 256", [] { return readBack<unsigned char>(7, "256"); }, "0"},
      {"unsigned char 255", [] { return readBack<unsigned char>(0, " 255"); }, "255"},
      {"short 70000 keeps", [] { return readBack<std::int16_t>(7, "70000"); }, "7"},
      {"short no number keeps", [] { return readBack<std::int16_t>(7, "abc"); }, "7"},
      {"short -32768", [] { return readBack<std::int16_t>(7, "-32768"); }, "-32768"},
      {"unsigned short -5", [] { return readBack<std::uint16_t>(9, "-5"); }, "0"},
      {"unsigned short tab -5", [] { return readBack<std::uint16_t>(9, "\t -5"); }, "0"},
      {"unsigned short 70", [] { return readBack<std::uint16_t>(9, "70"); }, "70"},
      {"unsigned short no digits", [] { return readBack<std::uint16_t>(9, "zz"); }, "0"},
      {"unsigned short 70000", [] { return readBack<std::uint16_t>(9, "70000"); }, "0"},
      {"long overflow keeps", [] { return readBack<std::int32_t>(5, "2147483648"); }, "5"},
      {"long min", [] { return readBack<std::int32_t>(5, "-2147483648"); }, "-2147483648"},
      {"long 99999999999999999999 keeps", [] { return readBack<std::int32_t>(5, "99999999999999999999"); }, "5"},
      {"unsigned long max", [] { return readBack<std::uint32_t>(5, "4294967295"); }, "4294967295"},
      {"unsigned long -5", [] { return readBack<std::uint32_t>(5, "-5"); }, "0"},
      {"bool true", [] { return readBack<bool>(false, "  true "); }, "true"},
      {"bool True", [] { return readBack<bool>(true, "True"); }, "false"},
      {"bool 1", [] { return readBack<bool>(true, "1"); }, "false"},
      {"bool empty", [] { return readBack<bool>(true, ""); }, "false"},
      {"float 0.5", [] { return readBack<float>(0, "0.5"); }, "0.5"},
      {"float overflow keeps", [] { return readBack<float>(1.5f, "1e39"); }, "1.5"},
      {"float no number keeps", [] { return readBack<float>(1.5f, "nan"); }, "1.5"},
      {"double pi", [] { return readBack<double>(0, "3.14159265"); }, "3.14159"},
      {"double exponent", [] { return readBack<double>(0, "1.5e-7"); }, "1.5e-07"},
      {"double large", [] { return readBack<double>(0, "123456789"); }, "1.23457e+08"},
      {"double overflow keeps", [] { return readBack<double>(2, "1e400"); }, "2"},
      {"double 1e", [] { return readBack<double>(2, "7e"); }, "7"},
      {"string keeps blanks", [] { return readBack<std::string>("x", "  a b  "); }, "  a b  "},
      {"string empty", [] { return readBack<std::string>("x", ""); }, ""},
      {"vector<bool>", [] { return readBack<std::vector<bool>>({}, "true yes false"); }, "true false false"},
      {"vector<bool> empty", [] { return readBack<std::vector<bool>>({true}, ""); }, ""},
      {"vector<char>", [] { return readBack<std::vector<char>>({}, "300 -1 x 5"); }, "44 -1"},
      {"vector<unsigned char>", [] { return readBack<std::vector<unsigned char>>({}, "1 256 2"); }, "1 0 2"},
      {"vector<short> stops at overflow", [] { return readBack<std::vector<std::int16_t>>({}, "1 70000 2"); }, "1"},
      {"vector<unsigned short>", [] { return readBack<std::vector<std::uint16_t>>({}, "1 -2 3"); }, "1 0 3"},
      {"vector<unsigned short> lone -", [] { return readBack<std::vector<std::uint16_t>>({}, "1 - 3"); }, "1"},
      {"vector<long> stops at x", [] { return readBack<V>({}, "1 2 x 4"); }, "1 2"},
      {"vector<long> 12x", [] { return readBack<V>({}, "12x 3"); }, "12"},
      {"vector<long> empty", [] { return readBack<V>({9}, ""); }, ""},
      {"vector<unsigned long>", [] { return readBack<std::vector<std::uint32_t>>({}, "-7 8"); }, "0 8"},
      {"vector<float>", [] { return readBack<std::vector<float>>({}, "0.1 2.5e3"); }, "0.1 2500"},
      {"vector<double>", [] { return readBack<std::vector<double>>({}, "1e-300 -0"); }, "1e-300 -0"},
      {"vector<string> one element", [] { return readBack<std::vector<std::string>>({"a", "b"}, "one two three"); },
       "one two three"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.run(), c.expected) << c.type;
}

TEST(PmtTextForm, VectorOfStringsReadsAsOneElementAndWritesJoined) {
  PmtMetadataT<std::vector<std::string>> node("N", "vector<string>", 21, {"one two", "three"}, "false");
  EXPECT_EQ(pmtNarrow(node.getValueText()).str(), "one two three");
  node.setValueText(node.getValueText());
  ASSERT_EQ(node.mValue.size(), 1u);
  EXPECT_EQ(node.mValue[0], "one two three");
  node.setValueText(u"");
  EXPECT_TRUE(node.mValue.empty());
}

TEST(PmtTextForm, RealsInGeneralNotation) {
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {0.5, "0.5"},         {3.14159265, "3.14159"}, {100000, "100000"},   {1000000, "1e+06"},
      {999999.5, "1e+06"},  {0.0001, "0.0001"},      {0.00001, "1e-05"},   {-2.5, "-2.5"},
      {0.0, "0"},           {-0.0, "-0"},            {1e300, "1e+300"},    {5e-324, "4.94066e-324"},
      {1234565, "1.23456e+06"}, {1234575, "1.23458e+06"}, {0.125, "0.125"}, {2.5e-7, "2.5e-07"},
      {std::numeric_limits<double>::infinity(), "inf"}, {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto &c : cases) EXPECT_EQ(pmtFormatReal(c.value), c.text) << c.value;
  EXPECT_EQ(pmtFormatReal(static_cast<float>(0.1)), "0.1");
}

// Our own digits agree with the host runtime's "%g" (exact, half to even)
// and our reading with its conversion, over a spread of magnitudes.
TEST(PmtTextForm, RealsAgreeWithTheHostRuntime) {
  std::uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    double value = 0;
    std::memcpy(&value, &state, sizeof value);
    if (!std::isfinite(value)) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", value);
    ASSERT_EQ(pmtFormatReal(value), expected) << i;
    // Six significant digits read back as the runtime reads them.
    PmtTextReader in(expected);
    double read = 0;
    ASSERT_TRUE(in.readReal(1.7976931348623157e308, read)) << expected;
    ASSERT_EQ(read, std::strtod(expected, nullptr)) << expected;
    // Seventeen digits come back to the very same bits.
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.17g", value);
    PmtTextReader again(exact);
    ASSERT_TRUE(again.readReal(1.7976931348623157e308, read)) << exact;
    ASSERT_EQ(read, value) << exact;
  }
  for (const char *text : {"4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                           "2.2250738585072011e-308", "1.7976931348623157e308", "0.000000000000000000000000001",
                           "123456789012345678901234567890e-40", "9007199254740993", "1e-400"}) {
    PmtTextReader in(text);
    double read = -1;
    ASSERT_TRUE(in.readReal(1.7976931348623157e308, read)) << text;
    EXPECT_EQ(read, std::strtod(text, nullptr)) << text;
  }
}

TEST(PmtTextForm, WideAndNarrowKeepTextOutsideAscii) {
  const std::string camera = "Kamera \xC3\xBC \xE2\x82\xAC \xF0\x9F\x93\xB7";  // ü, €, a camera emoji
  const std::u16string widened = wide(camera);
  EXPECT_EQ(widened, u"Kamera \u00FC \u20AC \U0001F4F7");
  EXPECT_EQ(pmtNarrow(widened).str(), camera);

  PmtMetadataT<std::string> make("Make", "string", 20, "", "false");
  make.setValueText(widened);
  EXPECT_EQ(make.mValue, camera);
  EXPECT_EQ(make.getValueText(), widened);
}

TEST(PmtTextForm, BadTextGivesEmptyOrFill) {
  // Invalid UTF-8 (a stray continuation byte, a cut sequence, an over-long
  // form, an encoded surrogate) widens to nothing.
  for (const char *bad : {"a\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
    EXPECT_TRUE(wide(bad).empty()) << bad;
  EXPECT_EQ(wide(std::string("ab\0cd", 5)), u"ab");

  const std::u16string loneSurrogate = u"a\xD800z";
  EXPECT_EQ(pmtNarrow(loneSurrogate).str(), "a?z");
  EXPECT_EQ(pmtNarrow(loneSurrogate, 0, "fallback").str(), "fallback");
  EXPECT_EQ(pmtNarrow(loneSurrogate, '#').str(), "a#z");

  // An embedded NUL in a value text narrows into the value and ends the
  // widened text.
  PmtMetadataT<std::string> node("N", "string", 20, "", "false");
  node.setValueText(std::u16string(u"ab\0cd", 5));
  EXPECT_EQ(node.mValue, std::string("ab\0cd", 5));
  EXPECT_EQ(node.getValueText(), u"ab");
  PmtMetadataT<std::int32_t> number("N", "long", 12, 4, "false");
  number.setValueText(std::u16string(u"\0 7", 3));
  EXPECT_EQ(number.mValue, 4);
  number.setValueText(u"\xDC00 5");
  EXPECT_EQ(number.mValue, 4);
  PmtMetadataT<std::string> text("N", "string", 20, "", "false");
  text.setValueText(u"a\xDC00");
  EXPECT_EQ(text.mValue, "a?");
}

TEST(PmtTextForm, WideStringsCrossUnchangedAndPrintNarrowed) {
  using Wide = std::u16string;
  PmtMetadataT<Wide> node("Title", PmtValueTraits<Wide>::typeName(), PmtValueTraits<Wide>::typeCode, u"", "false");
  EXPECT_EQ(node.getTypeName().str(), "wstring");
  EXPECT_EQ(node.getValueText(), u"");
  // Every code unit is kept, the ones that have no narrow form and an
  // embedded NUL included; only the printed form narrows.
  const Wide title(u" Gr\u00FC\u00DFe \xD800 a\0b ", 13);
  node.setValueText(title);
  EXPECT_TRUE(node.isValueSet());
  EXPECT_EQ(node.mValue, title);
  EXPECT_EQ(node.getValueText(), title);
  std::string printed;
  node.appendValue(printed);
  EXPECT_EQ(printed, std::string(" Gr\xC3\xBC\xC3\x9F" "e ? a"));
  // A clone has the value.
  const std::unique_ptr<PmtMetadata> copy(node.clone());
  EXPECT_EQ(copy->getValueText(), title);

  using Wides = std::vector<Wide>;
  PmtMetadataT<Wides> list("Names", PmtValueTraits<Wides>::typeName(), PmtValueTraits<Wides>::typeCode,
                           Wides(1, Wide()), "false");
  EXPECT_EQ(list.getTypeName().str(), "vector<wstring>");
  list.mValue = {u"one two", u"\u00E9"};
  EXPECT_EQ(list.getValueText(), u"one two \u00E9");
  std::string listed;
  list.appendValue(listed);
  EXPECT_EQ(listed, "one two \xC3\xA9");
  // Read back like a vector of strings: the whole text is one element.
  list.setValueText(u"one two \u00E9");
  EXPECT_EQ(list.mValue, Wides{u"one two \u00E9"});
  list.setValueText(u"");
  EXPECT_TRUE(list.mValue.empty());
}

}  // namespace pmt_text_form_test
