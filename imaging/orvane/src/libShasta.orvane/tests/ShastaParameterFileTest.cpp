// The Shasta parameter file: the readers' keys and refusals, the debug
// switch, the cache's byte image and the file object's copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OrvShastaDpi.h"
#include "ShastaDpiReader.h"
#include "orvNoError.h"

namespace shasta_parameter_file_test {

// Reads `text` into the file object; the error's message, or empty.
std::string readInto(OrvShastaDpi &dpi, const std::string &text) {
  // The reader works on dpi through a pointer and fills it line by line, so values read before a
  // refused line stay in place; several tests below rely on this.
  ShastaDpiReader reader(&dpi);
  std::istringstream stream(text);
  const DroskErrorRef error = reader.read(stream);
  return error.isNull() ? std::string() : error->getMessage();
}

std::string printed(OrvShastaDpi &dpi) {
  std::ostringstream stream;
  dpi.print(stream);
  return stream.str();
}

// Returns the serialized form followed by 16 guard bytes of 0xEE, so a test can see where writing
// stopped. A failed copy is recorded with EXPECT, because ASSERT needs a function that returns
// void.
std::vector<unsigned char> imageOf(OrvShastaDpi &dpi) {
  std::vector<unsigned char> bytes(dpi.byteSize() + 16, 0xEE);
  EXPECT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  return bytes;
}

std::string messageOf(const OrvErrorPtr &error) { return error ? error->getMessage() : "no error"; }

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

}  // namespace shasta_parameter_file_test

using namespace shasta_parameter_file_test;

// Feeds the accepted forms in one text: a comment, a value with a space in it, whole numbers,
// fractions, filter keys with the prefix in either case, and a list. The last three lines, shadow,
// highlight and somethingElse, must pass without an error.
TEST(ShastaParameterFile, EveryKindOfKey) {
  OrvShastaDpi dpi;
  const std::string error = readInto(dpi,
                                     "# comment\n"
                                     "Key = CN-default\n"
                                     "version = 2 beta\n"
                                     "metricGray = 1500\n"
                                     "codeValuesPerButton = 80.5\n"
                                     "blackAggr = 0.75\n"
                                     "black = 610\n"
                                     "extHighlightPercent = 99.5\n"
                                     "shadowDesatLumAdj = 0.5\n"
                                     "satSmoothingWidth = 2\n"
                                     "filterPolicy = 3\n"
                                     "highlightDeltaGain = 1.5\n"
                                     "maxShift = 40\n"
                                     "fleshThresh1 = -20\n"
                                     "pfd.nLevels = 5\n"
                                     "pfd.pedestalSigma = 1.25\n"
                                     "PFD.gradientThresholdVec = 3 10 -20 30\n"
                                     "shadow = 1\n"
                                     "highlight = 1\n"
                                     "somethingElse = 4\n");
  EXPECT_EQ(error, "");
  const OrvShastaParams &p = dpi.params;
  EXPECT_EQ(p.key, "CN-default");
  EXPECT_EQ(p.version, "2 beta");
  EXPECT_EQ(p.metricGray, 1500);
  EXPECT_EQ(p.codeValuesPerButton, 80.5);
  EXPECT_EQ(p.blackAggr, 0.75);
  EXPECT_EQ(p.black, 610);
  EXPECT_EQ(p.extHighlightPercent, 99.5);
  EXPECT_EQ(p.shadowDesatLumAdj, 0.5);
  EXPECT_EQ(p.satSmoothingWidth, 2.0);
  EXPECT_EQ(p.filterPolicy, 3);
  EXPECT_EQ(p.highlightDeltaGain, 1.5);
  EXPECT_EQ(p.maxShift, 40);
  EXPECT_EQ(p.fleshThresh1, -20);
  EXPECT_EQ(p.pfd.nLevels, 5);
  EXPECT_EQ(p.pfd.pedestalSigma, 1.25);
  // The list line starts with its count: 3 announces three entries. The entry -20 comes out as 20,
  // so the sign is dropped.
  EXPECT_EQ(p.pfd.gradientThresholdVec, (std::vector<std::int32_t>{10, 20, 30}));
  // Untouched keys keep their defaults.
  EXPECT_EQ(p.white, 2358);
  // The line "shadow = 1" must not be taken for shadowButtons, though the names share a prefix.
  EXPECT_EQ(p.shadowButtons, 8.0);
  EXPECT_FALSE(dpi.getFlag());
}

TEST(ShastaParameterFile, LinesThatDoNotRead) {
  struct Case {
    const char *line;
    const char *message;
  };
  // The quoted name is what is left of the key, in lower case, after its group prefix: shadowAggr
  // gives 'aggr', black gives an empty name, and metricGray is quoted whole. The debug cases fail
  // at different stages: no folder after on, a word that is neither on nor off, then folders that
  // climb out, are absolute, or use aux, a reserved device name on Windows.
  const Case cases[] = {
      {"shadowAggr = strong\n", "Can't scan value for 'aggr'."},
      {"black = dark\n", "Can't scan value for ''."},
      {"blackNoiseStdDev = x\n", "Can't scan value for 'noisestddev'."},
      {"extHighlightButtons = x\n", "Can't scan value for 'buttons'."},
      {"metricGray = grey\n", "Can't scan value for 'metricgray'."},
      {"debug = on\n", "Can't scan directory value for 'DEBUG'."},
      {"debug = maybe there\n", "Can't scan ON/OFF value for 'DEBUG'."},
      {"debug = on ../outside\n", "Debug folder '../outside' must stay under the debug root."},
      {"debug = on a\\..\\..\\b\n", "must stay under the debug root."},
      {"debug = on /tmp/x\n", "must stay under the debug root."},
      {"debug = on C:\\x\n", "must stay under the debug root."},
      {"debug = on \\\\server\\x\n", "must stay under the debug root."},
      {"debug = on dumps/aux\n", "must stay under the debug root."},
      {"pfd.pedestalSigma = abc\n", "Can't scan value for 'pedestalsigma'."},
      {"pfd.gradientThresholdVec = 3 10 20\n", "Can't scan element 2 of 'gradientthresholdvec'."},
      {"pfd.gradientThresholdVec = many\n", "Can't scan size of 'gradientthresholdvec'."},
  };
  for (const Case &c : cases) {
    OrvShastaDpi dpi;
    const std::string error = readInto(dpi, std::string("metricGray = 1400\n") + c.line);
    EXPECT_TRUE(contains(error, "Error on line 2.")) << c.line << error;
    EXPECT_TRUE(contains(error, c.message)) << c.line << error;
    EXPECT_EQ(dpi.params.metricGray, 1400) << "the line before keeps its effect";
    // Cases such as "debug = on /tmp/x" carry a valid on, yet the switch must stay off when the
    // folder is refused.
    EXPECT_FALSE(dpi.getFlag()) << c.line;
  }
}

TEST(ShastaParameterFile, ThresholdWordsReadAsZeroWithoutAnError) {
  OrvShastaDpi dpi;
  dpi.params.maxShift = 7;
  // The capture must start before the read and be ended by GetCapturedStdout, as the notice goes
  // to standard output and not into the returned error.
  testing::internal::CaptureStdout();
  EXPECT_EQ(readInto(dpi, "maxShift = lots\nsatThresh1 = 12abc\n"), "");
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(dpi.params.maxShift, 0);
  // Leading digits count: 12abc gives 12 without a notice, whereas lots has no digits, gives 0 and
  // is reported.
  EXPECT_EQ(dpi.params.satThresh1, 12);
  EXPECT_TRUE(contains(said, "'maxshift' on line 1 is not a number")) << said;
  EXPECT_FALSE(contains(said, "satthresh1")) << said;
}

TEST(ShastaParameterFile, WhitePointCompressionSwitch) {
  // Numbers other than zero switch on, so 2 and -1 are true; of the words, True switches on and
  // yes does not.
  const std::pair<const char *, bool> cases[] = {
      {"FALSE", false}, {"0", false}, {"2", true}, {"True", true}, {"yes", false}, {"-1", true}};
  for (const auto &[value, expected] : cases) {
    OrvShastaDpi dpi;
    // Starting from the opposite value shows that the line itself sets the switch, in both
    // directions.
    dpi.params.bUseWhitePtCompression = !expected;
    EXPECT_EQ(readInto(dpi, std::string("bUseWhitePtCompression = ") + value + "\n"), "");
    EXPECT_EQ(dpi.params.bUseWhitePtCompression, expected) << value;
  }
}

// Two different keys are at play: getKey returns the debug folder, while params.key holds the text
// of the key line. Both must come through the image without being mixed up.
TEST(ShastaParameterFile, DebugSwitchAndFolderSurviveTheByteImage) {
  OrvShastaDpi dpi;
  EXPECT_EQ(readInto(dpi, "debug = ON shasta/dumps\nkey = K\n"), "");
  EXPECT_TRUE(dpi.getFlag());
  EXPECT_EQ(dpi.getKey(), "shasta/dumps");
  const std::vector<unsigned char> bytes = imageOf(dpi);
  OrvShastaDpi rebuilt;
  ASSERT_TRUE(rebuilt.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_TRUE(rebuilt.getFlag());
  EXPECT_EQ(rebuilt.getKey(), "shasta/dumps");
  EXPECT_EQ(rebuilt.params.key, "K");
  EXPECT_EQ(readInto(rebuilt, "debug = off\n"), "");
  EXPECT_FALSE(rebuilt.getFlag());
}

TEST(ShastaParameterFile, ByteImageSizeAndRoundTrip) {
  OrvShastaDpi defaults;
  const std::size_t thresholds = defaults.params.pfd.gradientThresholdVec.size();
  // The 569 bytes include the fixed fields, the switch and the terminators of three empty texts;
  // each threshold adds a 4-byte integer. Three thresholds, for example, would give 581.
  EXPECT_EQ(defaults.byteSize(), 569u + 4u * thresholds);
  // Exactly byteSize bytes are written.
  const std::vector<unsigned char> plain = imageOf(defaults);
  // Index byteSize is the first guard byte and must be untouched; the byte before it is the last
  // of the record and must have been overwritten.
  EXPECT_EQ(plain[defaults.byteSize()], 0xEE);
  EXPECT_NE(plain[defaults.byteSize() - 1], 0xEE);

  OrvShastaDpi dpi;
  ASSERT_EQ(readInto(dpi,
                     "debug = on d\nkey = abc\nversion = v9\nmetricGray = -3\ncodeValuesPerButton = 1.5\n"
                     "analysisImageDim = 31\nrowPortion = 0.125\ntxtAmpLimit = 9.5\nfilterPolicy = 2\n"
                     "blackNoiseSigmaMult = 3.25\nmaxCompDelta = 6\nbUseWhitePtCompression = 0\n"
                     "whiteSatLowerLimit = 0.25\nhighlightDeltaGain = 4\nmaxShift = 5\nsatThresh2 = 99\n"
                     "pfd.nLevels = 3\npfd.minPyramidDimension = 7\npfd.pedestalSigma = 2.5\n"
                     "pfd.gradientThresholdVec = 2 40 41\npfd.residualThresholdFactor = 0.5\n"
                     "pfd.controlSignalThreshold = 61\npfd.controlSignalGain = 1.75\npfd.nBaseFilterPasses = 2\n"),
            "");
  // The terms are the characters of d, abc and v9, whose terminators are already in the 569, then
  // the fixed part and two thresholds of 4 bytes: 583 in all.
  EXPECT_EQ(dpi.byteSize(), 1u + 3u + 2u + 569u + 8u);
  const std::vector<unsigned char> bytes = imageOf(dpi);
  // The texts lead: folder, switch, key, version.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), "d");
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data() + 3)), "abc");
  std::int32_t metricGray = 0;
  // metricGray starts at offset 10: 3 bytes for folder and switch, 4 for abc and 3 for v9,
  // terminators included. That is not a multiple of 4, so the value is copied out instead of read
  // through a cast pointer.
  std::memcpy(&metricGray, bytes.data() + 3 + 4 + 3, 4);
  EXPECT_EQ(metricGray, -3);

  OrvShastaDpi rebuilt;
  ASSERT_TRUE(rebuilt.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(printed(rebuilt), printed(dpi));
  EXPECT_EQ(rebuilt.params.maxShift, 5);
  EXPECT_EQ(rebuilt.params.satThresh2, 99);
  EXPECT_EQ(rebuilt.params.pfd.gradientThresholdVec, (std::vector<std::int32_t>{40, 41}));
  // Writing the rebuilt object again must give the same bytes, which also covers fields not
  // checked one by one above.
  EXPECT_EQ(imageOf(rebuilt), bytes);
}

TEST(ShastaParameterFile, MissingBuffersAndFiles) {
  OrvShastaDpi dpi;
  const OrvErrorPtr write = dpi.copyToBytes(nullptr);
  ASSERT_TRUE(write != orvNoError);
  EXPECT_EQ(write->getCode(), 105u);
  EXPECT_TRUE(contains(messageOf(write), "pBytes parameter is NULL"));
  const OrvErrorPtr read = dpi.initializeFromBytes(nullptr);
  ASSERT_TRUE(read != orvNoError);
  EXPECT_EQ(read->getCode(), 105u);

  OrvShastaDpi missing("no/such/shasta.dpi");
  ASSERT_TRUE(missing.getError() != orvNoError);
  EXPECT_EQ(missing.getError()->getCode(), 301u);
  EXPECT_TRUE(contains(messageOf(missing.getError()), "Can't open 'no/such/shasta.dpi'."));
}

TEST(ShastaParameterFile, ReadFromAFileAndCopied) {
  const std::string path = testing::TempDir() + "shasta-test.dpi";
  {
    // The inner block closes the stream, so the text has been written out before the object opens
    // the path.
    std::ofstream file(path);
    file << "key = fromFile\nwhite = 2000\ndebug = on folder\nshadowAggr = x\nblack = 1\n";
  }
  OrvShastaDpi broken(path);
  ASSERT_TRUE(broken.getError() != orvNoError);
  EXPECT_EQ(broken.getError()->getCode(), 301u);
  EXPECT_TRUE(contains(messageOf(broken.getError()), "Error on line 4. "));
  EXPECT_EQ(broken.params.white, 2000);
  EXPECT_EQ(broken.params.black, 600);
  // A copy of a failed file takes its status and the defaults.
  OrvShastaDpi brokenCopy(broken);
  EXPECT_TRUE(brokenCopy.getError() == broken.getError());
  EXPECT_EQ(brokenCopy.params.white, 2358);

  {
    std::ofstream file(path);
    file << "key = fromFile\nwhite = 2000\ndebug = on folder\n";
  }
  OrvShastaDpi good(path);
  ASSERT_TRUE(good.getError() == orvNoError) << messageOf(good.getError());
  EXPECT_TRUE(good.getFlag());
  OrvDPIPtr copy(good.clone());
  auto &shastaCopy = static_cast<OrvShastaDpi &>(*copy);
  EXPECT_EQ(shastaCopy.params.key, "fromFile");
  EXPECT_EQ(shastaCopy.params.white, 2000);
  // The debug folder and switch are the file's own, not the copy's.
  EXPECT_FALSE(shastaCopy.getFlag());
  EXPECT_EQ(shastaCopy.getKey(), "");
  std::remove(path.c_str());
}

TEST(ShastaParameterFile, PrintsItsHeadingThenTheRecord) {
  OrvShastaDpi dpi;
  const std::string text = printed(dpi);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this heading.
  EXPECT_EQ(text.rfind("# OrvShastaDpi:\nShastaParams:\n  key = \n", 0), 0u);
  EXPECT_TRUE(contains(text, "\nOrvShastaParams:\nmaxShift = 0\n"));
}
