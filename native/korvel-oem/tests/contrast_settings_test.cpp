// The contrast stage's value readers and settings: missing keys, readable
// and unreadable words, the defaults, truncation, the switch, the list
// lengths and the range check with its whole-record text.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "contrast_dpi_values.h"
#include "contrast_settings.h"
#include "failure_text.h"

namespace korvel {
namespace {

using testing::failure_text;

// A key with no words after the equals sign counts as absent for both single-value readers, which
// return nullopt instead of failing. List keys are stricter: RefusedFilesSayWhy expects an empty
// list to be refused with "0 values, want 7".
TEST(ContrastDpiValues, MissingKeysAreNoError) {
  const DpiValues values = oem_dpi_parse("other = 1\nempty =\n");
  EXPECT_EQ(oem_contrast_dpi_value(values, "key"), std::nullopt);
  EXPECT_EQ(oem_contrast_dpi_float(values, "key"), std::nullopt);
  EXPECT_EQ(oem_contrast_dpi_value(values, "empty"), std::nullopt);
  EXPECT_EQ(oem_contrast_dpi_float(values, "empty"), std::nullopt);
}

TEST(ContrastDpiValues, WordsAsNumbersOrTheirError) {
  struct Case {
    const char *line;
    // nullopt here means the first word does not parse, so the single-value reader must fail.
    std::optional<double> first;
    // Left empty when the list reader must fail, since one bad word refuses the whole list.
    std::vector<float> all;
    const char *error;  // of the list reader, or of the first word's reader
  };
  // Single values are read as double and lists as float, so 1e40 stays finite as the first value
  // but becomes infinity in the list, and 1e-50 becomes 0 there. Going out of range is not an
  // error; a decimal comma, a hex number or trailing letters are.
  const Case cases[] = {
      {"k = 0.5 0.7", 0.5, {0.5f, 0.7f}, nullptr},
      {"k = +2 -1e-2 .5 7.", 2.0, {2.0f, -0.01f, 0.5f, 7.0f}, nullptr},
      {"k = 1e400", HUGE_VAL, {HUGE_VALF}, nullptr},
      {"k = 1e40 1e-50", 1e40, {HUGE_VALF, 0.0f}, nullptr},
      {"k = INF -Infinity", HUGE_VAL, {HUGE_VALF, -HUGE_VALF}, nullptr},
      {"k = 1,5", std::nullopt, {}, "k = 1,5: invalid float literal"},
      {"k = 0.2 x 0.4", 0.2, {}, "k: x: invalid float literal"},
      {"k = 0x10", std::nullopt, {}, "k = 0x10: invalid float literal"},
      {"k = 12abc", std::nullopt, {}, "k = 12abc: invalid float literal"},
  };
  for (const Case &c : cases) {
    const DpiValues values = oem_dpi_parse(std::string(c.line) + "\n");
    const std::vector<std::string> &words = values.at("k");
    if (c.first) {
      EXPECT_EQ(oem_contrast_dpi_float(values, "k"), c.first) << c.line;
    } else {
      EXPECT_EQ(failure_text([&] { oem_contrast_dpi_float(values, "k"); }), c.error) << c.line;
    }
    if (c.all.empty()) {
      const std::string error = failure_text([&] { oem_contrast_dpi_floats("k", words); });
      // The two readers word the same failure differently: "k = 1,5: ..." from the single-value
      // reader, "k: 1,5: ..." from the list reader. If the first word is good, the error in the
      // table is already in list form; otherwise the list form is built here from the first word.
      const std::string want = c.first ? std::string(c.error) : "k: " + words.front() + ": invalid float literal";
      EXPECT_EQ(error, want) << c.line;
    } else {
      EXPECT_EQ(oem_contrast_dpi_floats("k", words), c.all) << c.line;
    }
  }
  // NaN compares unequal even to itself, so it cannot stand in the table above and is checked on
  // its own.
  EXPECT_TRUE(std::isnan(*oem_contrast_dpi_float(oem_dpi_parse("k = nan\n"), "k")));
}

// Serves both as the expected defaults and as the template from which RefusedFilesSayWhy builds
// its messages. When a default changes, the fragments searched for there, such as "lower: 51",
// must change with it.
const char *const kDefaultsText =
    "Settings { max_value: 4095, constrain: true, granularity: 20, samples: 5, lower: 51, fixed: 1550, upper: 3999, "
    "lower_min: [0.8, 0.3, 0.8, 0.5, 0.4, 0.2, 0.0], lower_max: [1.5, 6.0, 1.5, 2.5, 4.0, 6.0, 10.0], "
    "upper_min: [0.8, 0.5, 0.8, 0.7, 0.6, 0.4, 0.0], upper_max: [1.5, 6.0, 1.5, 2.5, 4.0, 6.0, 10.0] }";

TEST(ContrastSettings, AnEmptyFileGivesTheDefaults) {
  const ContrastSettings s = oem_contrast_settings(oem_dpi_parse("# nothing\n"));
  EXPECT_EQ(oem_contrast_settings_text(s), kDefaultsText);
}

TEST(ContrastSettings, EachKeyAndItsEdges) {
  struct Case {
    const char *file;
    const char *field;
    double want;
  };
  // Every field comes back as a double so that one table can hold switches (0 or 1), integers and
  // slopes. A name not listed reads upper_max[0], so a case on another field needs its own line
  // here.
  const auto field = [](const ContrastSettings &s, const std::string &name) -> double {
    if (name == "max_value") return s.max_value;
    if (name == "constrain") return s.constrain;
    if (name == "granularity") return s.granularity;
    if (name == "samples") return s.samples;
    if (name == "lower") return s.lower;
    if (name == "fixed") return s.fixed;
    if (name == "upper") return s.upper;
    if (name == "lower_min[6]") return s.lower_min[6];
    return s.upper_max[0];
  };
  // Integers drop their fraction toward zero (-2.9 gives -2) and saturate at the field's width:
  // 70000 becomes 32767, 1e12 becomes 2147483647. The switch is on for 1 and for true in any case,
  // while "yes" turns it off. A granularity of 5 with 5 samples and an upper index of 4095 are the
  // last accepted values before the refusals in the next test. The slopes 7.25 and 0.125 are exact
  // in a float, so they can be compared for equality.
  const Case cases[] = {
      {"bconstrainslope = TRUE", "constrain", 1},
      {"bconstrainslope = 1", "constrain", 1},
      {"bconstrainslope = yes", "constrain", 0},
      {"bconstrainslope = 0", "constrain", 0},
      {"maxvalue = 70000", "max_value", 32767},
      {"maxvalue = -70000", "max_value", -32768},
      {"maxvalue = 2.9", "max_value", 2},
      {"maxvalue = -2.9", "max_value", -2},
      {"csgranularity = 5\ncsnsamples = 5", "granularity", 5},
      {"csgranularity = 1e12", "granularity", 2147483647},
      {"cslowerindex = 5000", "lower", 5000},
      {"CSFixedIndex = 0", "fixed", 0},
      {"csupperindex = 4095", "upper", 4095},
      {"csupperindex = 3500", "upper", 3500},
      {"alowerminslope = 1 2 3 4 5 6 7.25", "lower_min[6]", 7.25},
      {"auppermaxslope = 0.125 1 1 1 1 1 1", "upper_max[0]", 0.125},
  };
  for (const Case &c : cases) {
    const ContrastSettings s = oem_contrast_settings(oem_dpi_parse(std::string(c.file) + "\n"));
    EXPECT_EQ(field(s, c.field), c.want) << c.file;
  }
}

TEST(ContrastSettings, RefusedFilesSayWhy) {
  struct Case {
    const char *file;
    std::string error;
  };
  const std::string range = "ContrastAdjust settings out of range: ";
  // The searched text must occur in the input: otherwise find returns npos and replace throws.
  // Only the first occurrence is changed, and the by-value parameter leaves the caller's text as
  // it was.
  const auto replaced = [](std::string text, const std::string &from, const std::string &to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const auto with = [&](const std::string &from, const std::string &to) { return replaced(kDefaultsText, from, to); };
  // A range error prints the whole record, so the case with granularity 0 must also show its
  // changed upper_min, even though those slopes are not what is refused. Words are checked before
  // the count: "1 2 x" has three words but is refused for x, not for its length.
  const Case cases[] = {
      {"csgranularity = 4", range + with("granularity: 20", "granularity: 4")},
      {"csnsamples = 0", range + with("samples: 5", "samples: 0")},
      {"csupperindex = 4096", range + with("upper: 3999", "upper: 4096")},
      {"csfixedindex = -1", range + with("fixed: 1550", "fixed: -1")},
      {"cslowerindex = -1", range + with("lower: 51", "lower: -1")},
      {"csgranularity = 0\naupperminslope = 1e30 0.1 1 1 1 1 1",
       range + replaced(with("granularity: 20", "granularity: 0"), "upper_min: [0.8, 0.5, 0.8, 0.7, 0.6, 0.4, 0.0]",
                        "upper_min: [1e30, 0.1, 1.0, 1.0, 1.0, 1.0, 1.0]")},
      {"alowerminslope = 1 2 3", "alowerminslope: 3 values, want 7"},
      {"auppermaxslope = 1 2 3 4 5 6 7 8", "auppermaxslope: 8 values, want 7"},
      {"alowermaxslope =", "alowermaxslope: 0 values, want 7"},
      {"aupperminslope = 1 2 x", "aupperminslope: x: invalid float literal"},
      {"maxvalue = 1,5", "maxvalue = 1,5: invalid float literal"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(failure_text([&] { oem_contrast_settings(oem_dpi_parse(std::string(c.file) + "\n")); }), c.error)
        << c.file;
}

}  // namespace
}  // namespace korvel
