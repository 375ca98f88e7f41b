// The flare parameter file: its keys through the reader, the lines it
// refuses with their number, its byte image and its printout.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "OrvFlareDpi.h"
#include "makeColorMetric.h"
#include "temp_dir.h"

namespace orv_flare_dpi_test {

using korvel::testing::TempDir;

// A null error pointer means success in this file and reads as an empty text, so the result can be
// streamed into an assertion either way.
std::string messageOf(const OrvErrorPtr &error) { return error.isNull() ? std::string() : error->getMessage(); }

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Key names match in upper, lower and mixed case, a line starting with # is skipped, and an
// unknown key such as "other" is passed over without an error.
TEST(OrvFlareDpi, ReadsEveryKeyInAnyCase) {
  TempDir dir;
  const auto path = dir.write("f.dpi",
                              "# flare\n"
                              "KEY = flare-neg\n"
                              "Version = 05-01-2004\n"
                              "FLARE_FACTOR = 0.25\n"
                              "flare_limit = 2\n"
                              "balance_correction = 0.5\n"
                              "black_preservation = 1.5\n"
                              "COLOR_METRIC = SRGB\n"
                              "other = 1\n");
  OrvFlareDpi dpi(path.string());
  ASSERT_TRUE(dpi.getError().isNull()) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.params.m_key, "flare-neg");
  EXPECT_EQ(dpi.params.m_version, "05-01-2004");
  EXPECT_EQ(dpi.params.m_flareFactor, 0.25);
  EXPECT_EQ(dpi.params.m_flareLimit, 2.0);
  EXPECT_EQ(dpi.params.m_flareBalanceCorrection, 0.5);
  EXPECT_EQ(dpi.params.m_blackPreservation, 1.5);
  ASSERT_FALSE(dpi.params.m_colorMetric.isNull());
  // 256 code values confirm that the name produced the SRGB metric and not merely some metric.
  EXPECT_EQ(dpi.params.m_colorMetric->codeValueCount(), 256);
}

// The word NULL is taken in either case and means the same as leaving the key out: no metric and
// no error.
TEST(OrvFlareDpi, NullOrNoMetricLeavesItUnset) {
  TempDir dir;
  for (const char *line : {"color_metric = NULL\n", "color_metric = null\n", "key = k\n"}) {
    const auto path = dir.write("f.dpi", line);
    OrvFlareDpi dpi(path.string());
    EXPECT_TRUE(dpi.getError().isNull()) << line;
    EXPECT_TRUE(dpi.params.m_colorMetric.isNull()) << line;
  }
}

TEST(OrvFlareDpi, BadLinesAreReportedAtTheirNumber) {
  TempDir dir;
  struct Case {
    const char *text;
    int line;
  };
  // Unlike the keys and the word NULL, metric names are case-sensitive: srgb is refused just as
  // XYZ is. An empty value and a line without an equals sign are errors too.
  const Case cases[] = {
      {"key = k\ncolor_metric = XYZ\n", 2},
      {"key = k\ncolor_metric = srgb\n", 2},
      {"# 1\n# 2\nkey = k\n\nversion = v\nflare_factor = 1\nflare_limit = high\nkey = late\n", 7},
      {"key = k\nblack_preservation = \n", 2},
      {"key = k\nno value here\n", 2},
  };
  for (const Case &c : cases) {
    const auto path = dir.write("bad.dpi", c.text);
    OrvFlareDpi dpi;
    // A marker to show whether a failed read touches the record. Most cases hold a good key line
    // before the bad one, so a reader that stored values as it went would leave "k" here.
    dpi.params.m_key = "before";
    const OrvErrorPtr error = dpi.readAscii(path.string());
    ASSERT_FALSE(error.isNull()) << c.text;
    EXPECT_EQ(error->getCode(), 301u);
    EXPECT_TRUE(holds(messageOf(error), "Function: OrvFlareDpi::readAscii: Error reading '" + path.string() +
                                            "' at line " + std::to_string(c.line)))
        << messageOf(error);
    EXPECT_EQ(dpi.params.m_key, "before") << c.text;  // the record is kept
  }
  // The constructor that takes a path reports a failed read through getError.
  OrvFlareDpi missing((dir / "none.dpi").string());
  EXPECT_TRUE(holds(messageOf(missing.getError()), "Can't open '" + (dir / "none.dpi").string() + "'."));
}

TEST(OrvFlareDpi, ByteImageRoundTrip) {
  OrvFlareDpi dpi;
  dpi.setKey("flare-neg");
  dpi.setFlag(true);
  dpi.params.m_flareLimit = 4.25;
  dpi.params.m_blackPreservation = 2.0;
  dpi.params.setMetric(makeColorMetric("ROMM12"));
  // The four texts take 9, 13, 10 and 6 characters; the 37 are their four terminating NULs, one
  // flag byte and four doubles of 8 bytes, 75 in all.
  const std::uint32_t size = 9 + 13 + 10 + 6 + 37;
  ASSERT_EQ(dpi.byteSize(), size);
  // Four spare bytes of 0xEE follow the image; the first must survive the copy, which shows that
  // nothing is written past byteSize.
  std::vector<unsigned char> bytes(size + 4, 0xEE);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  EXPECT_EQ(bytes[size], 0xEE);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), "flare-neg");
  EXPECT_EQ(bytes[10], 1);  // the flag
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data() + 11)), "flare-default");
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data() + 36)), "ROMM12");
  double limit = 0;
  // The doubles start at 43, after 10 + 1 + 14 + 11 + 7 bytes, and the limit is the second. Offset
  // 51 is not aligned for a double, so it is copied out and not read through a cast pointer.
  std::memcpy(&limit, bytes.data() + 43 + 8, 8);
  EXPECT_EQ(limit, 4.25);

  OrvFlareDpi back;
  // The target starts with another metric, so the rebuild has to replace it and not just fill a
  // gap.
  back.params.setMetric(makeColorMetric("SRGB"));
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()).isNull());
  EXPECT_EQ(back.getKey(), "flare-neg");
  EXPECT_TRUE(back.getFlag());
  // Equal printouts cover all the parameters at once. The record's own key and flag don't appear
  // in the printout, which is why they are compared separately above.
  std::ostringstream a, b;
  dpi.print(a);
  back.print(b);
  EXPECT_EQ(b.str(), a.str());

  // Without a metric: a lone NUL, and the rebuilt record has none either.
  OrvFlareDpi plain;
  // The record key is empty here as well, so only the parameter key's 13 and the version's 10
  // characters add to the fixed 37.
  ASSERT_EQ(plain.byteSize(), 13u + 10u + 37u);
  std::vector<unsigned char> plainBytes(plain.byteSize());
  ASSERT_TRUE(plain.copyToBytes(plainBytes.data()).isNull());
  // back still holds ROMM12 from the first rebuild, so this also shows that an image without a
  // metric clears an existing one.
  ASSERT_TRUE(back.initializeFromBytes(plainBytes.data()).isNull());
  EXPECT_TRUE(back.params.m_colorMetric.isNull());
  EXPECT_EQ(plain.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(plain.initializeFromBytes(nullptr)->getCode(), 105u);
}

TEST(OrvFlareDpi, AnUnknownMetricNameDoesNotRebuild) {
  OrvFlareDpi dpi;
  dpi.params.setMetric(makeColorMetric("SRGB"));
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  // The metric name lies behind the empty key's NUL and the flag (2), the parameter key (14) and
  // the version (11), at offset 27.
  std::memcpy(bytes.data() + 2 + 14 + 11, "XYZ\0", 4);  // "SRGB" becomes "XYZ" and a NUL
  const OrvErrorPtr error = OrvFlareDpi().initializeFromBytes(bytes.data());
  ASSERT_FALSE(error.isNull());
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_TRUE(holds(messageOf(error), "FlareParameters::setMetric -- Can't set NULL metric"));
}

TEST(OrvFlareDpi, PrintAndCopies) {
  OrvFlareDpi dpi;
  std::ostringstream text;
  dpi.print(text);
  EXPECT_EQ(text.str(),
            "# OrvFlareDpi:\n#FlareParameters:\n\tKEY = flare-default\n\tVERSION = 03-28-2003\n\tFLARE_FACTOR = 0.5\n"
            "\tFLARE_LIMIT = 3.5\n\tBALANCE_CORRECTION = 1\n\tBLACK_PRESERVATION = 0\n\tCOLOR_METRIC = NULL\n");
  // A failed read still leaves a usable object: it carries its error, and parameters can be set on
  // it. The clone must share both the error and the metric, by pointer.
  OrvFlareDpi failed("no\\such\\flare.dpi");
  ASSERT_FALSE(failed.getError().isNull());
  failed.params.setMetric(makeColorMetric("RPD12"));
  DroskSmartPtr<OrvDPI> cloned(failed.clone());
  EXPECT_EQ(cloned->getError().get(), failed.getError().get());
  EXPECT_EQ(static_cast<OrvFlareDpi &>(*cloned).params.m_colorMetric.get(), failed.params.m_colorMetric.get());
}

}  // namespace orv_flare_dpi_test
