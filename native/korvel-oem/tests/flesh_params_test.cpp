// The flesh parameter file and its tables, read on the host into the
// guest's record layout.
#include "flesh_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "failure_text.h"
#include "flesh_session.h"
#include "flesh_test_files.h"
#include "temp_dir.h"

namespace korvel {
namespace flesh_params_test {

using testing::failure_text;

using testing::flesh_file_of;
using testing::flesh_good_keys;

// Every test gets its own temporary folder, and each write replaces the one parameter file in it,
// so a test can run many variants one after another. A load has to follow its own write before the
// next one.
class FleshParams : public ::testing::Test {
 protected:
  // Returns the root folder rather than the file, because the reader under test appends the
  // FleshDPI path and file name itself.
  std::filesystem::path write(const std::map<std::string, std::string> &keys) {
    folder.write("FleshDPI/flesh-srcType-metric-default-default.dpi", flesh_file_of(keys));
    return folder.path();
  }
  std::string error(const std::map<std::string, std::string> &keys) {
    return failure_text([&] { oem_flesh_params(write(keys)); });
  }

  testing::TempDir folder;
};

// Copies the bytes out instead of casting the pointer, since the block is a plain byte vector and
// a cast would break the aliasing rules. There is no bounds check: offset + sizeof(T) must stay
// within the block.
template <class T>
T at(const std::vector<std::uint8_t> &block, std::size_t offset) {
  T value;
  std::memcpy(&value, block.data() + offset, sizeof value);
  return value;
}

TEST_F(FleshParams, EveryKeyLandsAtItsOffsetAndTheRestStaysZero) {
  const FleshParamsFile file = oem_flesh_params(write(flesh_good_keys()));
  const std::vector<std::uint8_t> &b = file.block;
  // An assertion rather than an expectation, because the reads below index the block unchecked and
  // would run past a shorter one.
  ASSERT_EQ(b.size(), 24752u);
  EXPECT_EQ(at<double>(b, 8), 0.25);
  EXPECT_EQ(at<double>(b, 16), 0.5);
  EXPECT_EQ(at<std::int16_t>(b, 24), 100);
  EXPECT_EQ(at<std::int16_t>(b, 26), -200);
  EXPECT_EQ(at<std::int16_t>(b, 28), -300);
  EXPECT_EQ(at<double>(b, 32), 250.0);
  EXPECT_EQ(at<double>(b, 40), 100.5);
  EXPECT_EQ(at<double>(b, 48), 99.0);
  EXPECT_EQ(at<std::int32_t>(b, 68), 0);
  EXPECT_EQ(at<double>(b, 72), 0.3);
  EXPECT_EQ(at<double>(b, 80), 1.5);
  EXPECT_EQ(at<std::int32_t>(b, 88), 1);
  EXPECT_EQ(b[92], 0);
  EXPECT_EQ(at<std::int32_t>(b, 96), 1);
  // Eight doubles in a row from 20584 to 20647. The fifth, -12, lies at 20584 + 8 * 4 = 20616,
  // which is where the stage test looks for the neutral aim.
  const double tail[] = {0.7, 0.8, 0.9, 1.1, -12, 0.02, 0.6, -0.5};
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(at<double>(b, 20584 + 8 * k), tail[k]) << k;
  EXPECT_EQ(b[24744], 0);
  EXPECT_EQ(b[24745], 1);
  EXPECT_EQ(b[24746], 0);
  // Nothing else is written: the header words, the gaps, the table
  // addresses (written later) and the five text fields.
  std::vector<bool> written(b.size(), false);
  // Pairs of offset and size. The tail of eight doubles is one entry of 64 bytes and the three
  // flags one of 3. The table addresses at 56, 60 and 64 are left out on purpose, so they must
  // still be zero here.
  const std::pair<std::size_t, std::size_t> fields[] = {
      {8, 8},  {16, 8}, {24, 2}, {26, 2}, {28, 2}, {32, 8}, {40, 8},     {48, 8},
      {68, 4}, {72, 8}, {80, 8}, {88, 4}, {92, 1}, {96, 4}, {20584, 64}, {24744, 3}};
  for (const auto &[offset, size] : fields)
    for (std::size_t i = offset; i < offset + size; ++i) written[i] = true;
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Stops at the first stray byte; a shifted field could otherwise report thousands of failures.
    if (!written[i]) {
      ASSERT_EQ(b[i], 0) << "byte " << i;
    }
  }
  // The table names stay in the parsed values as word lists and are not part of the block; the
  // table step takes its file names from such values.
  EXPECT_EQ(file.values.at("lcondprobkey"), std::vector<std::string>{"l.tab"});
}

// Integers are cut toward zero and clamped to the range of their field, and nan is stored as 0. A
// flag is 1 for whatever differs from 0, so 0.0001 and nan both set it.
TEST_F(FleshParams, ConversionsOfTheNumbersRead) {
  struct Case {
    const char *key;
    const char *value;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  };
  // Low byte first, as the guest stores it: 32767 becomes FF 7F.
  const auto i16 = [](std::int16_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  };
  const auto i32 = [](std::int32_t v) {
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &v, 4);
    return bytes;
  };
  // A value of several words counts by its first one: axialProb "0.25 0.75" stores 0.25, whose
  // little-endian bytes end in D0 3F.
  const Case cases[] = {
      {"loff", "40000", 24, i16(32767)},
      {"loff", "-40000", 24, i16(-32768)},
      {"loff", "-1.9", 24, i16(-1)},
      {"loff", "nan", 24, i16(0)},
      {"loff", "12.", 24, i16(12)},
      {"soff", "inf", 26, i16(32767)},
      {"stOnly", "3e10", 88, i32(INT32_MAX)},
      {"stOnly", "-7.99", 88, i32(-7)},
      {"oneDTable", "0.5", 96, i32(0)},  // stored 0, and the check passes: 0.5 is not 0
      {"tSpace", "0.0001", 92, {1}},
      {"darkenOnly", "nan", 24746, {1}},
      {"darkenOnly", "0", 24746, {0}},
      {"axialProb", "0.25 0.75", 8, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F}},
  };
  for (const Case &c : cases) {
    // Each case starts again from the good keys, so a change cannot leak into the next case.
    std::map<std::string, std::string> keys = flesh_good_keys();
    keys[c.key] = c.value;
    const FleshParamsFile file = oem_flesh_params(write(keys));
    // Compares just as many bytes as the case lists, two for a short and one for a flag; the
    // neighbouring bytes are covered by the layout test above.
    EXPECT_EQ(std::vector<std::uint8_t>(file.block.begin() + c.offset, file.block.begin() + c.offset + c.bytes.size()),
              c.bytes)
        << c.key << " = " << c.value;
  }
}

TEST_F(FleshParams, KeysAreFoundInAnyLetterCase) {
  std::map<std::string, std::string> keys;
  for (const auto &[key, value] : flesh_good_keys()) {
    std::string upper = key;
    // The cast to unsigned char is required: toupper has undefined behaviour for a negative char.
    for (char &ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    keys[upper] = value;
  }
  // Both operands use the same file. This works because C++17 evaluates one argument completely,
  // write and load, before it starts the other.
  EXPECT_EQ(oem_flesh_params(write(keys)).block, oem_flesh_params(write(flesh_good_keys())).block);
}

TEST_F(FleshParams, FailuresNameTheKeyAndTheWord) {
  struct Case {
    const char *key;
    const char *value;  // null: the key is left out
    std::string message;
  };
  // An empty value counts as a missing key. A value made of dots alone reports an empty string,
  // although "12." reads as 12 above. The V1 check looks at the number before it is cut to an
  // integer: useAdvanced = 0.5 is refused even though cutting it would give 0.
  const Case cases[] = {
      {"axialProb", "", "axialProb missing from the flesh .dpi"},
      {"fleshCountThresh", nullptr, "fleshCountThresh missing from the flesh .dpi"},
      {"darkenOnly", nullptr, "darkenOnly missing from the flesh .dpi"},
      {"loff", ".", "loff = .: cannot parse float from empty string"},
      {"loff", "...", "loff = ...: cannot parse float from empty string"},
      {"loff", "12a", "loff = 12a: invalid float literal"},
      {"tscale", "-", "tscale = -: invalid float literal"},
      {"useAdvanced", "0.5", "only V1 flesh detection (oneDTable = 1, useAdvanced = 0) is supported"},
      {"useAdvanced", "nan", "only V1 flesh detection (oneDTable = 1, useAdvanced = 0) is supported"},
      {"oneDTable", "0", "only V1 flesh detection (oneDTable = 1, useAdvanced = 0) is supported"},
  };
  for (const Case &c : cases) {
    std::map<std::string, std::string> keys = flesh_good_keys();
    if (c.value == nullptr)
      keys.erase(c.key);
    else
      keys[c.key] = c.value;
    EXPECT_EQ(error(keys), c.message) << c.key;
  }
  // A missing key is reported only once every key before it read well.
  std::map<std::string, std::string> keys = flesh_good_keys();
  keys.erase("darkenOnly");
  keys["loff"] = "x";
  EXPECT_EQ(error(keys), "loff = x: invalid float literal");
  const std::filesystem::path missing = folder.path() / "elsewhere";
  // Compares the start of the message only, up to the path and colon, and leaves the reason after
  // it open.
  EXPECT_EQ(failure_text([&] { oem_flesh_params(missing); }).rfind(
                (missing / "FleshDPI" / "flesh-srcType-metric-default-default.dpi").string() + ": ", 0),
            0u);
}

TEST(FleshTableFile, ValuesAfterValsUntilTheEnd) {
  struct Case {
    const char *what;
    std::string text;
    std::vector<double> values;
  };
  // Once vals has been seen, bare lines keep adding numbers, while a line with another key adds
  // none: "other = 9" is skipped and the 5 after it still counts. Text behind # is dropped. The
  // size may stand on either side of the values.
  const Case cases[] = {
      {"words that do not read are skipped", "size = 3\nvals = 1 2 x 3\n", {1, 2, 3}},
      {"values across lines and past other keys", "size=5\nvals = 1 2\n3 4\nother = 9\n5\n", {1, 2, 3, 4, 5}},
      {"the size after the values", "vals = 0.5 -1e-3\r\n# note\nSIZE = +2\n", {0.5, -1e-3}},
      {"lines before vals are ignored", "7 8\nsize = 1\nvals = 6 # comment 9\n", {6}},
      {"a later size replaces an earlier", "size = 9\nsize = 1\nvals = 4\n", {4}},
  };
  for (const Case &c : cases) EXPECT_EQ(oem_flesh_table_parse(c.text, "/t"), c.values) << c.what;
  struct Bad {
    std::string text;
    std::string message;
  };
  // A size that is negative, malformed or too large counts as no size at all, shown as None. An
  // unreadable later size also wipes out a good earlier one, as the last case shows.
  const Bad bad[] = {
      {"vals = 1 2\n", "/t: size None but 2 values"},
      {"size = -3\nvals = 1 2 3\n", "/t: size None but 3 values"},
      {"size = 3x\nvals = 1 2 3\n", "/t: size None but 3 values"},
      {"size = 99999999999999999999\nvals = 1\n", "/t: size None but 1 values"},
      {"size = 4\nvals = 1 2 3\n", "/t: size Some(4) but 3 values"},
      {"size = 3\nvals = 1 2 3\nsize = nope\n", "/t: size None but 3 values"},
  };
  for (const Bad &b : bad)
    EXPECT_EQ(failure_text([&] { oem_flesh_table_parse(b.text, "/t"); }), b.message) << b.text;
}

TEST(FleshTables, ThreeTablesInTheGuestHeapAndTheirAddressesInTheRecord) {
  testing::TempDir folder;
  testing::write_flesh_folder(folder, flesh_good_keys());
  // The second word of scondprobkey has to be ignored: the first word alone names the file.
  DpiValues values = {{"lcondprobkey", {"l.tab"}}, {"scondprobkey", {"S.tab", "ignored"}}, {"tcondprobkey", {"t.tab"}}};
  const auto session = emu_context_new(KORVEL_TEST_GUEST_DLL, std::make_unique<FleshSessionData>(), {});
  const std::uint32_t record = emu_heap_alloc(*session, static_cast<std::uint32_t>(kFleshParamsSize));
  oem_flesh_tables(*session, values, folder.path(), record);
  const std::vector<std::vector<double>> expected = {{0.5, 0.25}, {3}, {1, 2, -4}};
  for (std::size_t k = 0; k < 3; ++k) {
    // The three addresses are 32-bit words at record + 56, 60 and 64, in the order of the expected
    // tables.
    const std::uint32_t table = emu_read_u32(*session, record + 56 + 4 * static_cast<std::uint32_t>(k));
    ASSERT_NE(table, 0u) << k;
    for (std::size_t i = 0; i < expected[k].size(); ++i)
      EXPECT_EQ(emu_read_f64(*session, table + 8 * static_cast<std::uint32_t>(i)), expected[k][i]) << k << " " << i;
  }
  // A missing key, an unreadable file and a bad table each stop the step.
  values.erase("tcondprobkey");
  EXPECT_EQ(failure_text([&] { oem_flesh_tables(*session, values, folder.path(), record); }),
            "tcondprobkey missing from the flesh .dpi");
  // File names are taken in their exact case, unlike keys: t.tab loaded above, T.tab must not.
  // This needs a case-sensitive file system.
  values["tcondprobkey"] = {"T.tab"};
  const std::string unreadable = failure_text([&] { oem_flesh_tables(*session, values, folder.path(), record); });
  EXPECT_EQ(unreadable.rfind((folder.path() / "CondProbTables" / "T.tab").string() + ": ", 0), 0u) << unreadable;
  folder.write("CondProbTables/bad.tab", "vals = 1\n");
  values["tcondprobkey"] = {"bad.tab"};
  EXPECT_EQ(failure_text([&] { oem_flesh_tables(*session, values, folder.path(), record); }),
            (folder.path() / "CondProbTables" / "bad.tab").string() + ": size None but 1 values");
}

}  // namespace flesh_params_test
}  // namespace korvel
