// Film speeds by product and generation code from the common table file,
// and the readings of a scene context that fall back on them.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OrvCommonProdCodeTable.h"
#include "OrvCoreMisc.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_common_prod_code_table_test {

namespace fs = std::filesystem;

// Drops the first line of a message. Without a line feed, find gives npos, npos + 1 wraps to 0 and
// the whole text is kept. A null error reads "no error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// The table and the install folder are process-wide state, so both are put back before and after
// each test; otherwise a table loaded by one test would answer in the next.
class OrvCommonProdCodeTableTest : public ::testing::Test {
 protected:
  // The folder holds no table until writeTable is called, so a test that does not call it meets a
  // missing file.
  void SetUp() override {
    OrvCommonProdCodeTable::unload();
    orvInstallFolder() = (dir / "install").string();
  }
  void TearDown() override {
    OrvCommonProdCodeTable::unload();
    orvInstallFolder().clear();
  }
  void writeTable(const std::string &text) { dir.write("install/dataPathItems/common/common-ProdCodeTable.dpi", text); }

  korvel::testing::TempDir dir;
};

TEST_F(OrvCommonProdCodeTableTest, RowsWithMixedSeparators) {
  // Comment and empty lines take no row, so the four lines of numbers become products 0 to 3.
  std::string text = "# speeds by product code\n100,125 160  200\n* a comment uses no row\n\n";
  text += "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20\r\n";
  text += "50 ,\t64,,80\n-5, iso, 40000\n";
  writeTable(text);
  struct Case {
    std::int32_t product, generation;
    std::int16_t speed;
  };
  // Runs of blanks, tabs and commas count as one separator: "50 ,\t64,,80" gives 50, 64, 80. The
  // word "iso" reads as 0 but keeps its place, so 40000 is generation 2 and is stored in 16 bits
  // as 40000 - 65536 = -25536. Places left out and indexes outside the table, negative ones
  // included, give 0.
  const Case cases[] = {
      {0, 0, 100}, {0, 1, 125}, {0, 2, 160}, {0, 3, 200}, {0, 4, 0},     {1, 0, 1},    {1, 15, 16},
      {2, 0, 50},  {2, 1, 64},  {2, 2, 80},  {3, 0, -5},  {3, 1, 0},     {3, 2, static_cast<std::int16_t>(40000 - 65536)},
      {4, 0, 0},   {128, 0, 0}, {0, 16, 0},  {-1, 0, 0},  {0, -1, 0},    {127, 15, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(OrvCommonProdCodeTable::getValue(c.product, c.generation), c.speed) << c.product << "/" << c.generation;
  EXPECT_EQ(OrvCommonProdCodeTable::getFilmIso(0, 3), 200);
}

TEST_F(OrvCommonProdCodeTableTest, RowsBeyondTheTableAndAnOverlongLine) {
  std::string text;
  // Each row holds its own index plus one. Product 127 must still read 128, so the two surplus
  // rows, 129 and 130, neither overwrite the last row nor shift the others.
  for (int row = 0; row < 130; ++row) text += std::to_string(row + 1) + "\n";
  writeTable(text);
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(127, 0), 128);
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(126, 0), 127);
  // A loaded table is not read again, so without this the 130 rows would go on answering after the
  // file is rewritten.
  OrvCommonProdCodeTable::unload();
  writeTable("100\n" + std::string(300, '1') + "\n200\n");
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(0, 0), 100);
  // Product 1 gives neither a value made from the 300 digits nor the 200 of the line after them.
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(1, 0), 0);
}

TEST_F(OrvCommonProdCodeTableTest, AMissingFileIsTriedAgain) {
  const OrvErrorPtr error = OrvCommonProdCodeTable::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  const std::string path = orvParameterFolder("common") + "common-ProdCodeTable.dpi";
  EXPECT_EQ(messageOf(error), "Function: OrvCommonProdCodeTable::initialize: Can't open '" + path + "'.");
  // A look-up has no way to return an error, so a table that cannot be loaded reads as 0.
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(0, 0), 0);
  writeTable("400\n");
  // The failed load was not remembered: this look-up tries again and finds the file written just
  // before.
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(0, 0), 400);
  // Loaded once: a changed file is not read again.
  writeTable("800\n");
  EXPECT_TRUE(OrvCommonProdCodeTable::initialize() == orvNoError);
  EXPECT_EQ(OrvCommonProdCodeTable::getValue(0, 0), 400);

  // The unload has to come first, because a table still loaded would make initialize succeed
  // without looking for the folder.
  OrvCommonProdCodeTable::unload();
  orvInstallFolder().clear();
  const OrvErrorPtr noInstall = OrvCommonProdCodeTable::initialize();
  ASSERT_FALSE(noInstall == orvNoError);
  EXPECT_EQ(noInstall->getCode(), 8u);
  EXPECT_EQ(messageOf(noInstall), "Function: OrvCommonProdCodeTable::initialize: Can't find install directory!");
}

// SetUp has unloaded the table, so the threads' first look-ups compete to load it. None may see it
// half filled, which would show as a 0 in place of 200 or 300.
TEST_F(OrvCommonProdCodeTableTest, FirstLookUpsOnManyThreadsAgree) {
  writeTable("100, 200\n300\n");
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        if (OrvCommonProdCodeTable::getValue(0, 1) != 200 || OrvCommonProdCodeTable::getValue(1, 0) != 300) ++wrong;
    });
  for (std::thread &thread : threads) thread.join();
  // Mismatches are only counted in the threads and judged here, after all of them have been
  // joined.
  EXPECT_EQ(wrong.load(), 0);
}

// A context of the given values, each stored with its own size.
struct Value {
  const char *key;
  std::vector<std::uint8_t> bytes;
};

// The type of the argument decides the stored size, which is how the cases provoke a failed
// look-up: an int16_t of 400 is stored in 2 bytes where the reader of filmIso wants 4.
template <class T>
Value valueOf(const char *key, T value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return {key, bytes};
}

OrvSceneContextPtr contextOf(const std::vector<Value> &values) {
  OrvSceneContextPtr context(new OrvSceneContext());
  for (const Value &value : values)
    context->insert(value.key, static_cast<std::uint32_t>(value.bytes.size()), value.bytes.data(), true);
  return context;
}

TEST_F(OrvCommonProdCodeTableTest, FilmSpeedReadings) {
  writeTable("100, 125\n0, 0, 250\n");
  // `film` is what getFilmIsoString must leave, `dora` what getDoraIso must leave, and `fails`
  // whether both return an error.
  struct Case {
    const char *what;
    std::vector<Value> values;
    std::int32_t film;
    float dora;
    bool fails;
  };
  // Product 1 with generation 2 finds the 250 of the second row. Product 200 lies outside the
  // table, so the film speed is 0 and getDoraIso falls back to 100. An exposure index of 0 is a
  // stored value and is returned as 0, not replaced by 100. The camera rating is read unsigned,
  // 65535, and goes before the filmIso of 50.
  const Case cases[] = {
      {"filmIso", {valueOf("filmIso", std::int32_t{400})}, 400, 400.0f, false},
      {"negative filmIso", {valueOf("filmIso", std::int32_t{-5})}, 0, 100.0f, false},
      {"from the table",
       {valueOf("productCode", std::int16_t{1}), valueOf("genCode", std::int16_t{2})},
       250,
       250.0f,
       false},
      {"product code 200",
       {valueOf("productCode", std::int16_t{200}), valueOf("genCode", std::int16_t{0})},
       0,
       100.0f,
       false},
      {"no generation", {valueOf("productCode", std::int16_t{0})}, 0, 100.0f, false},
      {"nothing", {}, 0, 100.0f, false},
      {"filmIso of 2 bytes", {valueOf("filmIso", std::int16_t{400})}, 0, 100.0f, true},
      {"exposure index 0", {valueOf("CaptureConditions.ExposureIndex", 0.0f)}, 0, 0.0f, false},
      {"camera rating",
       {valueOf("CaptureDevice.ISOSpeedRating", std::uint16_t{65535}), valueOf("filmIso", std::int32_t{50})},
       50,
       65535.0f,
       false},
  };
  for (const Case &c : cases) {
    const OrvSceneContextPtr context = contextOf(c.values);
    // Starts at a value that no case expects, so an expected 0 must really have been written.
    std::int32_t film = -1;
    const OrvErrorPtr filmError = OrvCoreMisc::getFilmIsoString(context, film);
    EXPECT_EQ(filmError != orvNoError, c.fails) << c.what;
    EXPECT_EQ(film, c.film) << c.what;
    float dora = -1.0f;
    const OrvErrorPtr doraError = OrvCoreMisc::getDoraIso(context, dora);
    // Checked for the failing case too: getDoraIso returns the error and still sets 100.
    EXPECT_EQ(dora, c.dora) << c.what;
    if (c.fails) {
      ASSERT_FALSE(doraError == orvNoError) << c.what;
      EXPECT_EQ(filmError->getCode(), 1u);
      EXPECT_EQ(messageOf(filmError), "Function: OrvCoreMisc::getFilmIsoString: Failed in OrvSceneContext::find().");
      // The film reading's error carries the caller's context.
      EXPECT_NE(messageOf(doraError).find("OrvCoreMisc::getDoraIso"), std::string::npos);
      EXPECT_NE(messageOf(doraError).find("Failed in OrvSceneContext::find()."), std::string::npos);
    } else {
      EXPECT_TRUE(doraError == orvNoError) << c.what;
    }
  }
  // A failed look-up of a capture key leaves the caller's value.
  float dora = 7.0f;
  // The index is stored as a double, 8 bytes, so the look-up of a float fails. Here the caller's 7
  // survives, unlike after a failed film reading, which leaves 100.
  const OrvErrorPtr error = OrvCoreMisc::getDoraIso(contextOf({valueOf("CaptureConditions.ExposureIndex", 1.0)}), dora);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvCoreMisc::getDoraIso: Failed in OrvSceneContext::find().");
  EXPECT_EQ(dora, 7.0f);
}

TEST(OrvCoreMisc, ResolutionCompressionAndIxInformation) {
  struct Case {
    std::vector<Value> values;
    std::int32_t pixels;
    float ratio;
  };
  // A stored 0 and a negative ratio count as unknown and give -1, the same as an absent key.
  const Case cases[] = {
      {{}, -1, -1.0f},
      {{valueOf("nraResolutionPixPerLine", std::int32_t{0}), valueOf("nraCompressionRatio", 0.0f)}, -1, -1.0f},
      {{valueOf("nraResolutionPixPerLine", std::int32_t{2048}), valueOf("nraCompressionRatio", -3.5f)}, 2048, -1.0f},
      {{valueOf("nraCompressionRatio", 12.5f)}, -1, 12.5f},
  };
  for (const Case &c : cases) {
    const OrvSceneContextPtr context = contextOf(c.values);
    std::int32_t pixels = 0;
    float ratio = 0;
    EXPECT_TRUE(OrvCoreMisc::getImageResolutionPixPerLine(context, pixels) == orvNoError);
    EXPECT_TRUE(OrvCoreMisc::getCompressionRatio(context, ratio) == orvNoError);
    EXPECT_EQ(pixels, c.pixels);
    EXPECT_EQ(ratio, c.ratio);
  }
  // Starts at 0 to show that the failed look-up writes -1 as well as returning the error.
  std::int32_t pixels = 0;
  const OrvErrorPtr error =
      OrvCoreMisc::getImageResolutionPixPerLine(contextOf({valueOf("nraResolutionPixPerLine", std::int16_t{1})}), pixels);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(messageOf(error), "Function: OrvCoreMisc::getImageResolutionPixPerLine: Failed in OrvSceneContext::find().");
  EXPECT_EQ(pixels, -1);

  // The filler 0xAB shows whether the buffer was touched. The result is 0 with the buffer
  // unchanged when the key is absent, 1 when a record of the full size was copied, and -1 for
  // another size or a null context.
  std::vector<std::uint8_t> buffer(OrvCoreMisc::kIxInformationSize, 0xAB);
  EXPECT_EQ(OrvCoreMisc::getIxInformation(contextOf({}), buffer.data()), 0);
  EXPECT_EQ(buffer[0], 0xAB);
  std::vector<std::uint8_t> record(OrvCoreMisc::kIxInformationSize, 7);
  EXPECT_EQ(OrvCoreMisc::getIxInformation(contextOf({{"aid", record}}), buffer.data()), 1);
  EXPECT_EQ(buffer, record);
  EXPECT_EQ(OrvCoreMisc::getIxInformation(contextOf({{"aid", std::vector<std::uint8_t>(10)}}), buffer.data()), -1);
  EXPECT_EQ(OrvCoreMisc::getIxInformation(OrvSceneContextPtr(), buffer.data()), -1);
}

TEST(OrvCoreMisc, ScannerNames) {
  // Stores the characters without a closing zero, so the stored size is exactly the name's length.
  const auto text = [](const char *key, const std::string &name) {
    return Value{key, std::vector<std::uint8_t>(name.begin(), name.end())};
  };
  struct Case {
    std::vector<Value> values;
    const char *name;
  };
  // A known code outranks a stored name, and the unknown code 9 gives "default" without falling
  // back to "ABC"; only code 0 or no code lets the name through. A name ends at its first zero
  // byte, and 64 characters are accepted where 65 give "default".
  const Case cases[] = {
      {{}, "default"},
      {{valueOf("scannerCode", std::int32_t{1})}, "PXV4021"},
      {{valueOf("scannerCode", std::int32_t{7}), text("scannerName", "ABC")}, "UNNAMED2"},
      {{valueOf("scannerCode", std::int32_t{9}), text("scannerName", "ABC")}, "default"},
      {{valueOf("scannerCode", std::int32_t{0}), text("scannerName", "ABC")}, "ABC"},
      {{text("scannerName", "ABC")}, "ABC"},
      {{text("scannerName", std::string("AB\0CD", 5))}, "AB"},
      {{text("scannerName", std::string(64, 'x'))}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {{text("scannerName", std::string(65, 'x'))}, "default"},
  };
  for (const Case &c : cases) EXPECT_EQ(OrvCoreMisc::getScannerName(contextOf(c.values)), c.name);
  EXPECT_EQ(OrvCoreMisc::getScannerName(OrvSceneContextPtr()), "default");
}

// The key word takes a stored code as it is (0 gives "default", unlike the
// model name), a name only when no code is stored, and "default" for a code
// of the wrong size.
TEST(OrvCoreMisc, ScannerKeyWords) {
  const auto text = [](const char *key, const std::string &name) {
    return Value{key, std::vector<std::uint8_t>(name.begin(), name.end())};
  };
  struct Case {
    std::vector<Value> values;
    const char *word;
  };
  const Case cases[] = {
      {{}, "default"},
      {{text("scannerName", "ABC")}, "ABC"},
      {{valueOf("scannerCode", std::int32_t{9})}, "default"},
      {{valueOf("scannerCode", std::int32_t{3}), text("scannerName", "ABC")}, "QM710"},
      {{valueOf("scannerCode", std::int32_t{0}), text("scannerName", "ABC")}, "default"},
      {{valueOf("scannerCode", std::int16_t{2}), text("scannerName", "ABC")}, "default"},
  };
  for (const Case &c : cases) EXPECT_EQ(OrvCoreMisc::getScannerString(contextOf(c.values)), c.word);
  EXPECT_EQ(OrvCoreMisc::getScannerString(OrvSceneContextPtr()), "default");
  // A source type of 2 bytes gives "default", although the number in it is small enough to fit.
  EXPECT_EQ(OrvCoreMisc::getSourceTypeString(contextOf({valueOf("sourceType", std::int16_t{1})})), "default");
  EXPECT_EQ(OrvCoreMisc::getSourceTypeString(contextOf({valueOf("sourceType", std::int32_t{9})})), "NEGATIVE_120");
}

TEST(OrvCoreMisc, RampsAndTrapezoids) {
  EXPECT_EQ(OrvCoreMisc::ramp(5, 0, 10, 1, 0), 0.5);
  EXPECT_EQ(OrvCoreMisc::ramp(10, 0, 10, 1, 0), 0.0);
  EXPECT_EQ(OrvCoreMisc::ramp(-1, 0, 10, 1, 0), 1.0);
  // A NaN gives the value of the upper end, 0, and does not spread into the result.
  EXPECT_EQ(OrvCoreMisc::ramp(std::nan(""), 0, 10, 1, 0), 0.0);
  struct Case {
    double x, y;
  };
  // Rises from 0.25 to 0.75 between 0 and 2, stays level to 5 and falls back by 7. At x = 1 the
  // result is 0.25 + 0.5 × 0.5 = 0.5. The expected values are exact binary fractions, so they can
  // be compared without a tolerance.
  const Case cases[] = {{-1, 0.25}, {0, 0.25}, {1, 0.5}, {2, 0.75}, {3, 0.75}, {5, 0.75}, {6, 0.5}, {7, 0.25}, {9, 0.25}};
  for (const Case &c : cases) EXPECT_EQ(OrvCoreMisc::trapezoid(c.x, 0, 2, 5, 7, 0.25, 0.75), c.y) << c.x;
}

}  // namespace orv_common_prod_code_table_test
