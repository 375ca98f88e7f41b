// The library's printf-style formatter gives the C library's text on every
// sample, leaves what it does not format as it stands, and cuts at a limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "droskFormat.h"
#include "droskFormatSamples.h"

namespace drosk_format_test {

std::string printfText(const char *format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  va_end(arguments);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string cutText(std::size_t limit, const char *format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = droskFormatV(limit, format, arguments);
  va_end(arguments);
  return text;
}

TEST(droskFormat, GivesTheCLibrarysTextOnEverySample) {
  int samples = 0;
#define DROSK_FORMAT_TEST_SAMPLE(format, ...)                                                  \
  EXPECT_EQ(droskFormat(format, __VA_ARGS__), printfText(format, __VA_ARGS__)) << (format); \
  ++samples;
  DROSK_FORMAT_SAMPLES(DROSK_FORMAT_TEST_SAMPLE)
#undef DROSK_FORMAT_TEST_SAMPLE
  EXPECT_GT(samples, 30);
}

// Spelled out where the text is the point of the form: the engine's slope
// message and the film table's columns.
TEST(droskFormat, MessageFormsReadAsWritten) {
  EXPECT_EQ(droskFormat("The %s value(%f) is %s allowed value(%f).", "lowInitialSlope", -3.5,
                        "less than the minimum", static_cast<double>(0.1f)),
            "The lowInitialSlope value(-3.500000) is less than the minimum allowed value(0.100000).");
  EXPECT_EQ(droskFormat("%5.2f|%5.2f|%3d%s|%3d%s", 0.5, -12.345, 7, ";", 1234, ";"), " 0.50|-12.35|  7;|1234;");
  EXPECT_EQ(droskFormat("%f", static_cast<double>(3.40282347e38f)),
            "340282346638528859811704183484516925440.000000");
}

TEST(droskFormat, LeavesWhatItDoesNotFormatAsItStands) {
#define DROSK_FORMAT_TEST_UNFORMATTED(expected, format, ...) \
  EXPECT_EQ(droskFormat(format, __VA_ARGS__), expected) << (format);
  DROSK_FORMAT_UNFORMATTED(DROSK_FORMAT_TEST_UNFORMATTED)
#undef DROSK_FORMAT_TEST_UNFORMATTED
  // Formats the compiler would warn about as literals: %n never writes, a
  // lone "%" ends the text.
  struct Case {
    const char *format, *expected;
  };
  const Case cases[] = {{"count %n%d", "count %n%d"}, {"50%", "50%"}, {"%", "%"}, {"", ""}};
  int count = 5;
  for (const Case &c : cases) EXPECT_EQ(droskFormat(c.format, &count, 2), c.expected) << c.format;
  EXPECT_EQ(count, 5);
}

// The "0" flag gives way to a precision and to "-".
TEST(droskFormat, ZeroFlagYieldsAsInTheCLibrary) {
  const char *const formats[] = {"%08.3d|%-08d|", "%08.3x|%-08x|"};
  for (const char *format : formats) EXPECT_EQ(droskFormat(format, 12, 12), printfText(format, 12, 12)) << format;
  EXPECT_EQ(droskFormat(formats[0], 12, 12), "     012|12      |");
}

TEST(droskFormat, CutsAtTheLimit) {
  struct Case {
    std::size_t limit;
    const char *expected;
  };
  const Case cases[] = {{0, "plane 12345 of 'bytes'"}, {3, "pla"}, {8, "plane 12"}, {22, "plane 12345 of 'bytes'"},
                        {100, "plane 12345 of 'bytes'"}};
  for (const Case &c : cases) EXPECT_EQ(cutText(c.limit, "plane %d of '%s'", 12345, "bytes"), c.expected) << c.limit;
  EXPECT_EQ(cutText(5, "%s", std::string(5000, 'x').c_str()), "xxxxx");
}

}  // namespace drosk_format_test
