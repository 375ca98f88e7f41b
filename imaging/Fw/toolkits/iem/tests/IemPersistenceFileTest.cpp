// Persistence files: the histogram, linear-array and table layouts against
// golden files reviewed once, and the file and stream failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DroskPlatform.h"
#include "IemErrorText.h"
#include "IemFileText.h"
#include "IemHistogram.h"
#include "IemLUT.h"
#include "persistHistogram.h"
#include "persistLUT.h"
#include "saveLinearArray.h"
#include "special_files.h"
#include "temp_dir.h"

namespace iem_persistence_file_test {

using iem_testing::contentsOf;
using iem_testing::userTextOf;

std::string golden(const char *name) { return contentsOf(std::string(IEM_GOLDEN_DIR) + "/" + name); }

std::string scratch(const char *name) { return testing::TempDir() + "iem_persistence_" + name; }

TEST(IemPersistenceFile, HistogramMatchesItsGoldenFile) {
  IemHistogram histogram(256, 0, 255);
  for (std::int32_t v = 0; v < 256; ++v)
    for (std::int32_t k = 0; k < v % 7; ++k) histogram.addValue(v);
  const std::string path = scratch("histogram.hist");
  saveHistogram(histogram, path);
  const std::string written = contentsOf(path);
  EXPECT_EQ(written, golden("histogram256.hist"));
  EXPECT_NE(written.find(" <IemHistogram.Data Size=\"256\" >\n<!-- int histoDataArray0[] = { -->\n"), std::string::npos);
  EXPECT_EQ(written.substr(written.size() - 20), " </IEM_PERSISTENCE>\n");
}

TEST(IemPersistenceFile, LinearArrayMatchesItsGoldenFile) {
  IemLinearArray array(6, 0.0);
  const double values[] = {0.5, -2.0, 1e-05, 123456789.0, 3.14159265, 0.0};
  for (std::int32_t i = 0; i < 6; ++i) array.at(i) = values[i];
  const std::string path = scratch("array.xml");
  saveLinearArray(path, array);
  EXPECT_EQ(contentsOf(path), golden("linearArray6.xml"));
}

TEST(IemPersistenceFile, TableMatchesItsGoldenFileFromItsOffset) {
  const IemLUT table(IemShort, 4096, -2048, -2048.0, 1.0);
  const std::string path = scratch("table.lut");
  {
    std::ofstream file(path);
    printLUT(file, table);
  }
  const std::string written = contentsOf(path);
  EXPECT_EQ(written, golden("lut4096.xml"));
  EXPECT_NE(written.find(" <IemLUT.Offset>-2048</IemLUT.Offset>\n"), std::string::npos);
  EXPECT_NE(written.find("<!-- short lutDataArray0[] = { -->\n-2048,\n-2047,\n"), std::string::npos);
  std::size_t lines = 0;
  for (const char c : written) lines += c == '\n';
  EXPECT_EQ(lines, 4096u + 15u);
}

TEST(IemPersistenceFile, FailuresGiveTheirTexts) {
  EXPECT_EQ(userTextOf([] { IemPersistenceFile("/nonexistent-dir/x", 2); }, IemErrIO), "Unknown file access mode: 2");
  EXPECT_EQ(userTextOf([] { IemPersistenceFile("/nonexistent-dir/x", 1); }, IemErrIO),
            "Unable to open file: /nonexistent-dir/x for writing.");
  EXPECT_EQ(userTextOf([] { IemPersistenceFile("/nonexistent-dir/x", 0); }, IemErrIO),
            "Unable to open file: /nonexistent-dir/x for reading.");
  std::ostringstream text;
  EXPECT_EQ(userTextOf([&] { printLUT(text, IemLUT(IemByte, 4, 0, 0.0, 1.0)); }, IemErrIO),
            "Internal persistence error: Dynamic cast failed.");
  EXPECT_EQ(text.str(), "");
  const std::string path = scratch("read.lut");
  std::ofstream(path) << "x\n";
  IemPersistenceFile reading(path, 0);
  EXPECT_EQ(userTextOf([&] { persistLUT(reading, IemLUT(IemByte, 4, 0, 0.0, 1.0), 0); }, IemErrIO),
            "Invalid file access mode for writing.");
  std::ofstream bad(scratch("bad.lut"));
  bad.setstate(std::ios::failbit);
  EXPECT_EQ(userTextOf([&] { printLUT(bad, IemLUT(IemByte, 4, 0, 0.0, 1.0)); }, IemErrIO),
            "Internal persistence error: Output Stream Bad.");
  EXPECT_EQ(userTextOf([&] { saveHistogram(IemHistogram(), scratch("none.hist")); }, IemErrInvalidObject), "");
}

// A file to read that is not a regular file is refused at its open with the
// open's text, the last error telling what it is: a folder does not open as
// an empty file, and a FIFO that nobody writes does not hold the open.
TEST(IemPersistenceFile, NamesThatAreNotFilesAreRefusedForReadingAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  for (const auto &c : cases) {
    drosk_platform::setLastErrorCode(0);
    EXPECT_EQ(userTextOf([&] { IemPersistenceFile(c.path.string(), IemDataFile::kRead); }, IemErrIO),
              "Unable to open file: " + c.path.string() + " for reading.");
    EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path;
  }
  EXPECT_FALSE(special.released());
}

}  // namespace iem_persistence_file_test
