// The contrast parameter file: each key through the reader, the lines it
// refuses with their line number, and the cache's byte image round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OrvContrastAdjustDPI.h"
#include "OrvContrastAdjustParameterReader.h"

namespace orv_contrast_adjust_dpi_test {

// Reads `text` with the reader into a default record; the error's message,
// or empty.
std::string readInto(OrvContrastAdjustParams &params, const std::string &text) {
  // The reader is given the address of the caller's record, so what it parses lands in `params`,
  // and so does the errorCode it leaves after a refused line.
  OrvContrastAdjustParameterReader reader(&params);
  std::istringstream stream(text);
  const DroskErrorRef error = reader.read(stream);
  // The message becomes a std::string of its own before the local error reference goes out of
  // scope. Tests can then treat an empty string as success.
  return error.isNull() ? std::string() : error->getMessage();
}

// The reader's description: the file reader's line, then the line
// handler's error (its own description line between `middle` and `tail`).
bool endsWith(const std::string &text, const std::string &middle, const std::string &tail) {
  // Searching for the next newline after `middle` pins the description to one line, because that
  // newline has to be the first character of `tail`. With middle "\nA" and tail "\nB", the text
  // "x\nA: why\nB" passes, but "x\nA: why\nmore\nB" does not.
  const std::size_t at = text.find(middle);
  // The length test has to come before the subtraction: for a text shorter than `tail` the
  // unsigned difference would wrap and compare would throw.
  return at != std::string::npos && text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
         text.find('\n', at + middle.size()) == text.size() - tail.size();
}

TEST(OrvContrastAdjustParameterReader, EachKeyInItsForm) {
  OrvContrastAdjustParams p;
  // One text covers the accepted forms. Keys match in any case ("Key"), a comment line is skipped,
  // a text value ends at its first word ("CNEnhanced extra" gives "CNEnhanced"), and the unknown
  // last key is passed over without an error.
  const std::string error = readInto(p,
                                     "# comment\n"
                                     "Key = CNEnhanced extra\n"
                                     "version = 2.1\n"
                                     "maxValue = 3000\n"
                                     "lutSize = 1024\n"
                                     "userInputMode = OVERRIDE_WITH_POINT\n"
                                     "lowInitialSlope = 0.5\n"
                                     "highInitialSlope = 2.25\n"
                                     "midpoint = 500 600\n"
                                     "lowIncr = 0.25\n"
                                     "highIncr = 0.5\n"
                                     "allIncr = 0.75\n"
                                     "points = 10 20\n"
                                     "points = 30 40\n"
                                     "bConstrainSlope = true\n"
                                     "aLowerMinSlope = 1 2 3 4 5 6 7 8\n"
                                     "aUpperMaxSlope = 0.5 0.5 0.5 0.5 0.5 0.5 9\n"
                                     "csGranularity = 30\n"
                                     "csNSamples = 6\n"
                                     "csLowerIndex = 10\n"
                                     "csFixedIndex = 700\n"
                                     "csUpperIndex = 3500\n"
                                     "somethingElse = 5\n");
  EXPECT_EQ(error, "");
  EXPECT_EQ(p.key, "CNEnhanced");
  EXPECT_EQ(p.version, "2.1");
  EXPECT_EQ(p.maxValue, 3000);
  EXPECT_EQ(p.lutSize, 1024);
  EXPECT_EQ(p.userInputMode, OVERRIDE_WITH_POINT);
  // The fractions in the text, such as 0.5 and 2.25, are exact in binary, so comparing floats for
  // equality is sound here.
  EXPECT_EQ(p.lowInitialSlope, 0.5f);
  EXPECT_EQ(p.highInitialSlope, 2.25f);
  EXPECT_EQ(p.midpoint.index, 500);
  EXPECT_EQ(p.midpoint.value, 600);
  EXPECT_EQ(p.lowIncr, 0.25f);
  EXPECT_EQ(p.highIncr, 0.5f);
  EXPECT_EQ(p.allIncr, 0.75f);
  // Each "points" line appends a point instead of replacing the one before. The size is asserted
  // because the next checks index into the vector.
  ASSERT_EQ(p.points.size(), 2u);
  EXPECT_EQ(p.points[1].index, 30);
  EXPECT_EQ(p.points[1].value, 40);
  EXPECT_TRUE(p.bConstrainSlope);
  // Eight numbers were given: the seventh lands in slot 6, and slot 7 keeps its default.
  EXPECT_EQ(p.aLowerMinSlope[6], 7.0f);
  EXPECT_EQ(p.aLowerMinSlope[7], 0.0f);  // only seven are read
  EXPECT_EQ(p.aUpperMaxSlope[6], 9.0f);
  EXPECT_EQ(p.csGranularity, 30);
  EXPECT_EQ(p.csNSamples, 6);
  EXPECT_EQ(p.csLowerIndex, 10);
  EXPECT_EQ(p.csFixedIndex, 700);
  EXPECT_EQ(p.csUpperIndex, 3500);
  // A file read to its end leaves errorCode at 0; a refused one leaves the number of the bad line
  // there.
  EXPECT_EQ(p.errorCode, 0);
}

TEST(OrvContrastAdjustParameterReader, ModesAndSwitchesByNameOrNumber) {
  // Each line sets one of the two fields, and the other is expected at its default: mode 1,
  // constrain false. A number is stored even if it names no mode, as 17 does, and for the switch
  // any nonzero number such as 2 means true.
  struct Case {
    const char *line;
    std::int32_t mode;
    bool constrain;
  };
  const Case cases[] = {
      {"userinputmode = 3", 3, false},
      {"userinputmode = NO_USER_INPUT", 0, false},
      {"userinputmode = 17", 17, false},
      {"bconstrainslope = false", 1, false},
      {"bconstrainslope = 2", 1, true},
      {"bconstrainslope = 0", 1, false},
  };
  for (const Case &c : cases) {
    // A fresh record for each line keeps one case's value from satisfying the next.
    OrvContrastAdjustParams p;
    EXPECT_EQ(readInto(p, std::string(c.line) + "\n"), "") << c.line;
    EXPECT_EQ(p.userInputMode, c.mode) << c.line;
    EXPECT_EQ(p.bConstrainSlope, c.constrain) << c.line;
  }
}

TEST(OrvContrastAdjustParameterReader, BadLinesStopTheFileWithTheirNumber) {
  // Each entry fails for one reason: a name in the wrong case, too few numbers (six slopes where
  // seven are needed, one coordinate where two are), a word where a number belongs, or a number
  // out of range. 40000 is above the 16-bit maximum of 32767, and 3000000000 is above the 32-bit
  // maximum of 2147483647.
  const char *const bad[] = {
      "userInputMode = combine_with_slope",  // names are exact
      "bConstrainSlope = TRUE",
      "aLowerMinSlope = 1 2 3 4 5 6",
      "midpoint = 12",
      "points = x 4",
      "csUpperIndex = high",
      "lowIncr = none",
      // Numbers too large for their fields are refused, not wrapped.
      "csUpperIndex = 40000",
      "points = 1 40000",
      "lutSize = 3000000000",
      "userInputMode = 3000000000",
  };
  for (const char *line : bad) {
    OrvContrastAdjustParams p;
    // The bad line is always the third, after a comment that counts as a line and a valid key. The
    // good line after it would set maxValue to 1 if reading went on.
    const std::string error = readInto(p, std::string("# first\nkey = k\n") + line + "\nmaxValue = 1\n");
    EXPECT_TRUE(endsWith(error, "\nError on line 3. DroskError - OrvContrastAdjustParameterReader::scanOneLine:-1",
                         "\nError on line 3."))
        << line << ": " << error;
    EXPECT_EQ(p.errorCode, 3) << line;
    // The match stops before the source line number, so moving code within the reader does not
    // break this test.
    EXPECT_NE(error.find(":-1, src\\libContrastAdjust.orvane\\OrvContrastAdjustParameterReader line "),
              std::string::npos)
        << error;
    // Still the default, so the fourth line was not applied.
    EXPECT_EQ(p.maxValue, 4095) << line;
  }
  OrvContrastAdjustParams p;
  // A key with nothing after "=" takes the other handler, scanManyLines, which refuses it. Its
  // description is known text, so here it is part of the tail.
  const std::string error = readInto(p, "key = k\nmaxValue =\n");
  EXPECT_TRUE(endsWith(error, "\nError on line 2. DroskError - OrvContrastAdjustParameterReader::scanManyLines:-1",
                       "\nError on line 2. There are no multiple-line parameters."))
      << error;
}

TEST(OrvContrastAdjustDPI, ReadsAFileOrKeepsItsRecord) {
  const std::string good = ::testing::TempDir() + "contrast_good.dpi";
  const std::string bad = ::testing::TempDir() + "contrast_bad.dpi";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before readAscii opens it.
  std::ofstream(good) << "csUpperIndex = 3500\nbConstrainSlope = true\n";
  // The first line is valid and the second has three of its seven slopes, so the failure comes
  // after a value has already been read.
  std::ofstream(bad) << "csUpperIndex = 3500\nalowerminslope = 1 2 3\n";
  OrvContrastAdjustDPI dpi;
  EXPECT_TRUE(dpi.readAscii(good).isNull());
  EXPECT_EQ(dpi.params.csUpperIndex, 3500);
  EXPECT_TRUE(dpi.params.bConstrainSlope);

  OrvContrastAdjustDPI refused;
  const OrvErrorPtr error = refused.readAscii(bad);
  ASSERT_FALSE(error.isNull());
  // The DPI wraps the reader's failure in its own error, code 301, and keeps the reader's text
  // with the line number inside the message.
  EXPECT_EQ(error->getCode(), 301u);
  EXPECT_NE(std::string(error->getMessage()).find("\nFunction: OrvContrastAdjustDPI::readAscii"), std::string::npos);
  EXPECT_NE(std::string(error->getMessage()).find("Error on line 2."), std::string::npos);
  // The default and not 3500: a refused file leaves nothing behind, not even from its good lines.
  EXPECT_EQ(refused.params.csUpperIndex, 3999);

  const OrvErrorPtr missing = refused.readAscii(::testing::TempDir() + "no_such_contrast.dpi");
  ASSERT_FALSE(missing.isNull());
  EXPECT_EQ(missing->getCode(), 301u);
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

// The record's printout without the DPI's own line (which holds its
// address).
std::string recordText(OrvContrastAdjustDPI &dpi) {
  std::ostringstream text;
  dpi.print(text);
  // Cuts after the first newline. Without any newline, npos + 1 wraps to 0 and the whole text
  // comes back.
  return text.str().substr(text.str().find('\n') + 1);
}

TEST(OrvContrastAdjustDPI, ByteImageRoundTrip) {
  OrvContrastAdjustDPI dpi;
  OrvContrastAdjustParams &p = dpi.params;
  p.key = "CNEnhanced";
  p.version = "3";
  p.maxValue = 1234;
  p.lutSize = 2048;
  p.userInputMode = COMBINE_WITH_POINT;
  p.lowInitialSlope = 0.75f;
  p.midpoint = {11, 22};
  p.points = {{1, 2}, {3, 4}, {-5, 6}};
  p.bConstrainSlope = true;
  p.aLowerMinSlope[0] = 0.125f;
  p.aUpperMaxSlope[6] = 12.5f;
  p.csUpperIndex = 4000;
  // Key and version lengths, 167 fixed bytes that include both terminators, and 4 bytes a point:
  // 10 + 1 + 167 + 12 = 190.
  EXPECT_EQ(dpi.byteSize(), 10u + 1u + 167u + 3u * 4u);
  // Eight spare bytes with a known fill show a write past the end.
  std::vector<unsigned char> bytes(dpi.byteSize() + 8, 0xAB);
  EXPECT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  EXPECT_EQ(bytes[dpi.byteSize()], 0xAB);  // nothing past its size

  // Changes that the image must undo, and those it must leave alone.
  OrvContrastAdjustDPI back;
  back.params.points = {{9, 9}};
  back.params.errorCode = 7;
  back.params.aLowerMaxSlope[15] = 42.0f;
  EXPECT_TRUE(back.initializeFromBytes(bytes.data()).isNull());
  // The image holds no errorCode, but the dump prints it, so the 7 set above would make the texts
  // differ.
  back.params.errorCode = 0;
  EXPECT_EQ(recordText(back), recordText(dpi));
  // The dump shows only the first seven slots, so this one needs its own check.
  EXPECT_EQ(back.params.aLowerMaxSlope[15], 42.0f);
  EXPECT_EQ(back.byteSize(), dpi.byteSize());
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(back.initializeFromBytes(nullptr)->getCode(), 105u);
}

TEST(OrvContrastAdjustDPI, ByteImageLayout) {
  OrvContrastAdjustDPI dpi;
  dpi.params.key = "k";
  dpi.params.points = {{-2, 300}};
  dpi.params.bConstrainSlope = true;
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_EQ(bytes.size(), 1u + 0u + 167u + 4u);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  // The argument only selects the type to read. The bytes are copied out because the fields are
  // packed, and offsets such as 3 and 5 are not aligned for their types.
  const auto at = [&](std::size_t offset, auto value) {
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  EXPECT_EQ(bytes[0], 'k');
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 0);  // the empty version
  // Offsets hold for this key and version only: "k" and its terminator take two bytes, the empty
  // version one.
  EXPECT_EQ(at(3, std::int16_t()), 4095);
  EXPECT_EQ(at(5, std::int32_t()), 4096);
  EXPECT_EQ(at(9, std::int32_t()), COMBINE_WITH_SLOPE);
  EXPECT_EQ(at(13, float()), 1.0f);
  EXPECT_EQ(at(21, std::int16_t()), 1550);
  EXPECT_EQ(at(25, float()), 0.1f);
  // The 4-byte count comes before the points. Each point takes 4 bytes, so n points put the switch
  // at 41 + 4n, here 45.
  EXPECT_EQ(at(37, std::int32_t()), 1);  // one point
  EXPECT_EQ(at(41, std::int16_t()), -2);
  EXPECT_EQ(at(43, std::int16_t()), 300);
  EXPECT_EQ(bytes[45], 1);
  // Four arrays of seven floats follow the one-byte switch without padding: 46 + 28 * 4 = 158,
  // where csGranularity starts.
  EXPECT_EQ(at(46, float()), 0.8f);                 // aLowerMinSlope[0]
  EXPECT_EQ(at(46 + 6 * 4, float()), 0.0f);         // aLowerMinSlope[6]
  EXPECT_EQ(at(46 + 7 * 4, float()), 1.5f);         // aLowerMaxSlope[0]
  EXPECT_EQ(at(46 + 27 * 4, float()), 10.0f);       // aUpperMaxSlope[6]
  EXPECT_EQ(at(158, std::int32_t()), 20);
  EXPECT_EQ(at(162, std::int32_t()), 5);
  EXPECT_EQ(at(166, std::int16_t()), 51);
  EXPECT_EQ(at(168, std::int16_t()), 1550);
  // The last field ends at 172, which is the whole size: 1 + 0 + 167 + 4.
  EXPECT_EQ(at(170, std::int16_t()), 3999);
}

TEST(OrvContrastAdjustDPI, OnlyTheKeyGivesTheDefaultsAndTheirSize) {
  const std::string path = ::testing::TempDir() + "contrast_key_only.dpi";
  // The third key is unknown and must change nothing, or the dumps compared below would differ.
  std::ofstream(path) << "key = CN\ncsupperindex = 3500\ncsumpperixedindex = 17\n";
  OrvContrastAdjustDPI dpi(path);
  EXPECT_TRUE(dpi.getError().isNull());
  EXPECT_EQ(dpi.byteSize(), 167u + 2u);
  OrvContrastAdjustDPI defaults;
  defaults.params.key = "CN";
  defaults.params.csUpperIndex = 3500;
  EXPECT_EQ(recordText(dpi), recordText(defaults));
  std::remove(path.c_str());
}

TEST(OrvContrastAdjustDPI, CopiesTakeTheStatus) {
  OrvContrastAdjustDPI missing(::testing::TempDir() + "no_such_contrast_file.dpi");
  ASSERT_FALSE(missing.getError().isNull());
  OrvContrastAdjustDPI copy(missing);
  // Comparing the pointers shows that the copy shares the very same error object, and does not
  // hold an equal one.
  EXPECT_EQ(copy.getError().get(), missing.getError().get());
  DroskSmartPtr<OrvDPI> cloned(missing.clone());
  EXPECT_EQ(cloned->getError().get(), missing.getError().get());
}

TEST(OrvContrastAdjustDPI, PrintNamesTheObject) {
  OrvContrastAdjustDPI dpi;
  std::ostringstream expected;
  // The record's part comes from its own operator<<, so this test fixes only the heading with the
  // address and the closing newline.
  expected << "# OrvContrastAdjustDPI " << static_cast<const void *>(&dpi) << " :\n" << dpi.params << "\n";
  std::ostringstream text;
  dpi.print(text);
  EXPECT_EQ(text.str(), expected.str());
}

}  // namespace orv_contrast_adjust_dpi_test
