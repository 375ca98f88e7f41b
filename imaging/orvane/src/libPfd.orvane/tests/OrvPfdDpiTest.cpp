// The pedestal filter's parameter file: each key through the line scanner,
// the lines it refuses, the file's errors, and the cache's byte image.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OrvPfdDpi.h"
#include "PfdParameterReader.h"
#include "orvNoError.h"

namespace orv_pfd_dpi_test {

// Reads `text` into `params`; the error's message, or empty.
std::string readInto(PfdParams &params, const std::string &text) {
  // The reader works on the caller's record through the pointer, so lines read before an error
  // leave their values there.
  PfdParameterReader reader(&params);
  std::istringstream stream(text);
  const DroskErrorRef error = reader.read(stream);
  return error.isNull() ? std::string() : error->getMessage();
}

std::string writeFile(const std::string &name, const std::string &text) {
  const std::string path = ::testing::TempDir() + name;
  // Binary mode keeps the line ends as given, and the unnamed stream is closed at the end of the
  // statement, so the file is complete before a test opens it.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The base reader's form: "Error on line <n>." and then the scanner's
// error, whose own message ends the text.
bool saysLineAndEndsWith(const std::string &text, int line, const std::string &tail) {
  return text.find("Error on line " + std::to_string(line) + ". ") != std::string::npos && text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Besides mixed case, the lines show how values are taken: the version keeps its inner space, a
// number ignores the words after it, the list starts with its own length, the sign of -20 is
// dropped, and the unknown key foo is passed over.
TEST(PfdParameterReader, EveryKeyInAnyCase) {
  PfdParams p;
  EXPECT_EQ(readInto(p,
                     "# a comment\n"
                     "key = pfd-strong.dpi\n"
                     "VERSION = 2 b\n"
                     "NLEVELS = 5\n"
                     "minPyramidDimension = 12 and more\n"
                     "pedestalSigma = 1.5\n"
                     "gradientThresholdVec = 3 10 -20 30\n"
                     "residualThresholdFactor = 0.5\n"
                     "controlSignalThreshold = 70\n"
                     "controlSignalGain = 2.25\n"
                     "nBaseFilterPasses = -1\n"
                     "foo = 1\n"),
            "");
  EXPECT_EQ(p.key, "pfd-strong.dpi");
  EXPECT_EQ(p.version, "2 b");
  EXPECT_EQ(p.nLevels, 5);
  EXPECT_EQ(p.minPyramidDimension, 12);
  EXPECT_EQ(p.pedestalSigma, 1.5);
  EXPECT_EQ(p.gradientThresholdVec, (std::vector<std::int32_t>{10, 20, 30}));
  EXPECT_EQ(p.residualThresholdFactor, 0.5);
  EXPECT_EQ(p.controlSignalThreshold, 70);
  EXPECT_EQ(p.controlSignalGain, 2.25);
  EXPECT_EQ(p.nBaseFilterPasses, -1);
}

// The first number is the length of the list. In "2 82.5" the dot separates two entries, 82 and 5;
// in "1 5 6 7" the surplus numbers are ignored; a length of 0 gives an empty list and no error.
TEST(PfdParameterReader, ThresholdListForms) {
  const struct {
    const char *value;
    std::vector<std::int32_t> list;
  } cases[] = {{"0", {}}, {"2 82.5", {82, 5}}, {"7 82 82 74 65 57 49 49", {82, 82, 74, 65, 57, 49, 49}},
               {"1 5 6 7", {5}}};
  for (const auto &c : cases) {
    PfdParams p;
    PfdParameterReader reader(&p);
    int found = 0;
    // Called directly, without read, the scanner gets the key already in lower case, the form its
    // messages use too. found must come back as 1 for a key it knows.
    const DroskErrorRef error = reader.scanOneLine("", 1, "gradientthresholdvec", c.value, found);
    EXPECT_TRUE(error.isNull()) << c.value;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(p.gradientThresholdVec, c.list) << c.value;
  }
}

// A failing line: its number from the base reader, the scanner's message,
// and the record as it was before the line.
TEST(PfdParameterReader, RefusedLines) {
  // Line numbers count blank lines and comments, as the third case shows. When a list is too
  // short, the message names its last index, length - 1, and not the first absent entry: a length
  // of 4 with no entries names element 3. The case with two billion entries must end in the same
  // ordinary error.
  const struct {
    const char *text;
    int line;
    const char *message;
  } cases[] = {
      {"nLevels = 4\npedestalSigma = abc\n", 2, "Can't scan value for 'pedestalsigma'."},
      {"nlevels = x\n", 1, "Can't scan value for 'nlevels'."},
      {"\n# c\ncontrolSignalGain = -\n", 3, "Can't scan value for 'controlsignalgain'."},
      {"gradientThresholdVec = 3 10 20\n", 1, "Can't scan element 2 of 'gradientthresholdvec'."},
      {"gradientThresholdVec = 4\n", 1, "Can't scan element 3 of 'gradientthresholdvec'."},
      {"gradientThresholdVec = many\n", 1, "Can't scan size of 'gradientthresholdvec'."},
      {"gradientThresholdVec = -3 1 2 3\n", 1, "Can't scan size of 'gradientthresholdvec'."},
      {"gradientThresholdVec = 2000000000 1\n", 1, "Can't scan element 1999999999 of 'gradientthresholdvec'."},
  };
  for (const auto &c : cases) {
    PfdParams p;
    const std::string message = readInto(p, c.text);
    EXPECT_TRUE(saysLineAndEndsWith(message, c.line, c.message)) << message;
    // The seven default thresholds must survive a list that breaks off half way, so the reader may
    // replace the list only once it is complete.
    EXPECT_EQ(p.gradientThresholdVec.size(), 7u) << c.text;
    EXPECT_EQ(p.pedestalSigma, 0.9);
  }
  // The line before the failing one keeps its value.
  PfdParams p;
  readInto(p, "nLevels = 4\npedestalSigma = abc\n");
  EXPECT_EQ(p.nLevels, 4);
}

// Fields that the file does not name keep their defaults, as pedestalSigma does, and the unknown
// key foo does not make the read fail.
TEST(OrvPfdDpi, ReadsAFileOverTheDefaults) {
  const std::string path =
      writeFile("pfd_good.dpi", "key = pfd-default.dpi\nversion = 3\nnLevels = 6\nfoo = bar\n");
  OrvPfdDpi dpi(path);
  ASSERT_EQ(dpi.getError(), orvNoError);
  EXPECT_EQ(dpi.pfdKey, "pfd-default.dpi");
  EXPECT_EQ(dpi.version, "3");
  EXPECT_EQ(dpi.params.nLevels, 6);
  EXPECT_EQ(dpi.params.pedestalSigma, 0.9);
  std::ostringstream printed;
  dpi.print(printed);
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix.
  // "PfdParams:" comes twice because printPfdParams writes a heading and the record then prints
  // its own.
  EXPECT_EQ(printed.str().rfind("# OrvPfdDpi:\nkey = pfd-default.dpi\nversion = 3\nPfdParams:\nPfdParams:\n  nLevels = 6\n", 0),
            0u)
      << printed.str();
}

// A file that can't be opened and one that can't be parsed share code 301; only the text tells
// them apart.
TEST(OrvPfdDpi, FileErrors) {
  const std::string missing = ::testing::TempDir() + "no_such_pfd.dpi";
  OrvPfdDpi absent(missing);
  ASSERT_NE(absent.getError(), orvNoError);
  EXPECT_EQ(absent.getError()->getCode(), 301u);
  EXPECT_NE(std::string(absent.getError()->getMessage()).find("Can't open '" + missing + "'."), std::string::npos);

  const std::string bad = writeFile("pfd_bad.dpi", "key = pfd-bad.dpi\nnLevels = 3\ngradientThresholdVec = 3 10 20\n");
  OrvPfdDpi refused(bad);
  ASSERT_NE(refused.getError(), orvNoError);
  EXPECT_EQ(refused.getError()->getCode(), 301u);
  const std::string message = refused.getError()->getMessage();
  const std::string lead = "Error reading Pfd DPI '" + bad + "'. Error is:";
  const std::size_t at = message.find(lead);
  ASSERT_NE(at, std::string::npos);
  // What follows the lead is the reader's own message, so the line number and the scanner's text
  // must both get through the wrapping.
  EXPECT_TRUE(saysLineAndEndsWith(message.substr(at + lead.size()), 3, "Can't scan element 2 of 'gradientthresholdvec'."))
      << message;
  // The key is taken from the record only after a whole read.
  EXPECT_EQ(refused.pfdKey, "");
  // The record itself is filled line by line, so nLevels from before the failing line stays.
  EXPECT_EQ(refused.params.nLevels, 3);
}

// The fields are packed without padding: two text ends, nLevels and the minimum at 2 and 6, sigma
// at 10, the list length at 18, seven thresholds from 22, then the factor at 50, the signal
// threshold at 58, the gain at 62 and the pass count at 70, which makes 74 bytes. A change to this
// layout has to be made in byteSize, copyToBytes and initializeFromBytes together.
TEST(OrvPfdDpi, ByteImageOfTheDefaultsIs74Bytes) {
  OrvPfdDpi dpi;
  ASSERT_EQ(dpi.byteSize(), 74u);
  // The filler differs from the expected bytes, so a byte that copyToBytes leaves out shows up.
  std::vector<unsigned char> bytes(dpi.byteSize(), 0xEE);
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  // Two NULs, then nLevels 8 and the minimum -1.
  const std::vector<unsigned char> head{0, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10), head);
  std::int32_t count = 0;
  // Offset 18 is not a multiple of 4, so the value is copied out and not read through an int
  // pointer.
  std::memcpy(&count, bytes.data() + 18, 4);
  EXPECT_EQ(count, 7);
  std::int32_t last = 0;
  std::memcpy(&last, bytes.data() + 70, 4);
  EXPECT_EQ(last, 1);  // nBaseFilterPasses

  OrvPfdDpi back;
  // The target starts with a shorter list and another depth, so equal printouts prove that the
  // read replaces them.
  back.params.gradientThresholdVec = {1};
  back.params.nLevels = 2;
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  std::ostringstream a;
  std::ostringstream b;
  dpi.print(a);
  back.print(b);
  EXPECT_EQ(a.str(), b.str());
}

TEST(OrvPfdDpi, ByteImageRoundTripWithTexts) {
  OrvPfdDpi dpi;
  dpi.pfdKey = "pfd-x.dpi";
  dpi.version = "v2";
  dpi.params.gradientThresholdVec = {5, 6};
  dpi.params.controlSignalGain = 3.5;
  // The texts take 9 and 2 characters and the two thresholds 8 bytes. The fixed 46 are two text
  // ends, five 32-bit numbers, one of them the list length, and three doubles: 2 + 20 + 24.
  ASSERT_EQ(dpi.byteSize(), 9u + 2u + 46u + 8u);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  OrvPfdDpi back;
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(back.pfdKey, "pfd-x.dpi");
  EXPECT_EQ(back.version, "v2");
  EXPECT_EQ(back.params.gradientThresholdVec, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(back.params.controlSignalGain, 3.5);
  EXPECT_EQ(back.byteSize(), dpi.byteSize());

  const DroskSmartPtr<OrvPfdDpi> copy(static_cast<OrvPfdDpi *>(dpi.clone()));
  EXPECT_EQ(copy->pfdKey, "pfd-x.dpi");
  EXPECT_EQ(copy->params.controlSignalGain, 3.5);
}

// Null pointers and a corrupt list length are refused with different codes, 105 and 102.
TEST(OrvPfdDpi, BadByteImages) {
  OrvPfdDpi dpi;
  for (OrvErrorPtr error : {dpi.copyToBytes(nullptr), dpi.initializeFromBytes(nullptr)}) {
    ASSERT_NE(error, orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_NE(std::string(error->getMessage()).find("pBytes parameter is NULL"), std::string::npos);
  }
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  const std::int32_t negative = -2;
  // Overwrites the list length at offset 18 and leaves the rest of the image valid.
  std::memcpy(bytes.data() + 18, &negative, 4);
  OrvPfdDpi back;
  back.params.nLevels = 3;
  const OrvErrorPtr error = back.initializeFromBytes(bytes.data());
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 102u);
  // nLevels comes before the length in the image, yet the old 3 is still there: a refused image
  // must not change the record, not even with the fields that were readable.
  EXPECT_EQ(back.params.nLevels, 3);
}

}  // namespace orv_pfd_dpi_test
