// The noise tables as the engine installs and hands them out: the table's
// parameter file and mapping file with their byte images, the start-up
// scan of the folder with each of its failures, the shared table per key
// (also when threads race for a new key), and the facade.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OrvNoiseTableCapability.h"
#include "OrvNoiseTableCapabilityImpl.h"
#include "OrvNoiseTableDpi.h"
#include "OrvNoiseTableMappingDpi.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvEngineState.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_noise_table_capability_test {

// A three-band table flat at `sigma` over 12-bit codes; no key line when
// `key` is empty.
std::string tableText(const std::string &key, int sigma) {
  // The first and last code carry the same values, so the reader's ramp between them is flat. A
  // maxCodeValue of 4095 makes 4096 codes.
  const std::string v = std::to_string(sigma);
  return (key.empty() ? std::string() : "key = " + key + "\n") + "version = 01\nbands = 3\nmaxCodeValue = 4095\n" +
         "noiseTable\n0 " + v + " " + v + " " + v + "\n4095 " + v + " " + v + " " + v + "\n";
}

// Rules on "sourceType": 1 takes `first`, any other `other`.
std::string mappingText(const std::string &first, const std::string &other, const std::string &key = "noiseTable.map") {
  // The column name and its i32 type have to agree with what contextOf inserts, or the rules would
  // not match the scene.
  return "key = " + key + "\nversion = 01\nmapping\nsourceType i32\n1 " + first + "\nany " + other + "\n";
}

OrvSceneContextPtr contextOf(std::int32_t sourceType) {
  OrvSceneContextPtr context(new OrvSceneContext());
  context->insert("sourceType", 4, &sourceType, true);
  return context;
}

// Works in the fixture's temporary install tree; folder() spells out the path that the
// argument-free initialize() derives from the install folder.
class OrvNoiseTableCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvNoiseTableCapabilityTest() : OrvSceneOfOrderFixture("noiseTable") {}
  std::string folder() const { return (dir / "install" / "dataPathItems" / "noiseTable").string(); }
  bool cached(const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    // Both conditions are needed: the look-up has to succeed and also to have replaced the invalid
    // token.
    return cache->lookup(token, key) == orvNoError && token != OrvInvalidToken;
  }
};

}  // namespace orv_noise_table_capability_test

using namespace orv_noise_table_capability_test;

// Writes a table read from a file into bytes, checks the layout at fixed offsets, and rebuilds it
// in a second object.
TEST(OrvNoiseTableDpi, ByteImageRoundTrip) {
  korvel::testing::TempDir dir;
  OrvNoiseTableDpi dpi(dir.write("noiseTable-a.tbl", tableText("neg35-a", 7)).string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  EXPECT_EQ(dpi.getKey(), "neg35-a");
  // Key, version, 12288 floats and the fixed 10 bytes: 49171 in all.
  ASSERT_EQ(dpi.byteSize(), 7u + 2u + 4096u * 3u * 4u + 10u);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  // Building the string from a bare pointer stops at the first NUL, so this also proves that the
  // key is terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), "neg35-a");
  std::int32_t counts[2];
  // The counts start at byte 11, after "neg35-a" with its NUL (8) and "01" with its NUL (3). That
  // offset is not a multiple of 4, hence memcpy.
  std::memcpy(counts, bytes.data() + 8 + 3, sizeof counts);
  EXPECT_EQ(counts[0], 4096);
  EXPECT_EQ(counts[1], 3);

  OrvNoiseTableDpi back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.table.getKey(), "neg35-a");
  EXPECT_EQ(back.table.getVersion(), "01");
  ASSERT_EQ(back.table.getCodeCount(), 4096);
  // Index 12287 is the last value of the last band, so a short or shifted read would show here.
  EXPECT_EQ(back.table.getValues()[2 * 4096 + 4095], 7.0f);

  // An empty table is 10 bytes and rebuilds empty.
  OrvNoiseTableDpi empty;
  ASSERT_EQ(empty.byteSize(), 10u);
  unsigned char few[10];
  ASSERT_TRUE(empty.copyToBytes(few) == orvNoError);
  // The target still holds the 4096-code table from above, so this also checks that rebuilding
  // drops the old values.
  ASSERT_TRUE(back.initializeFromBytes(few) == orvNoError);
  EXPECT_EQ(back.table.getValues(), nullptr);
  EXPECT_EQ(back.table.getCodeCount(), 0);

  EXPECT_EQ(orvInnermostMessage(dpi.copyToBytes(nullptr)), "pBytes parameter is NULL");
  EXPECT_EQ(dpi.initializeFromBytes(nullptr)->getCode(), 105u);

  // A copy of a DPI whose file failed carries the failure.
  OrvNoiseTableDpi broken((dir / "none.tbl").string());
  ASSERT_FALSE(broken.getError() == orvNoError);
  const OrvNoiseTableDpi copy(broken);
  EXPECT_EQ(orvInnermostMessage(copy.getError()), orvInnermostMessage(broken.getError()));
}

// Covers the two ways this file differs from a table: header names are matched by case, and the
// byte image leads back to the file instead of holding its content.
TEST(OrvNoiseTableMappingDpi, ReadsItsHeaderExactlyAndRereadsItsFile) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("a.map", "KEY = other\nkey = noiseTable.map\nversion = 2\nmapping\n"
                                              "sourceType i32\nany tableA\n")
                               .string();
  OrvNoiseTableMappingDpi mapping(path);
  ASSERT_TRUE(mapping.getError() == orvNoError);
  // The line "KEY = other" comes first but is passed over, since only the lower-case spelling
  // counts.
  EXPECT_EQ(mapping.declaredKey(), "noiseTable.map");
  EXPECT_EQ(mapping.version, "2");
  std::ostringstream text;
  mapping.print(text);
  // A search backwards from position 0 can match only at the start, so a result of 0 means that
  // the print begins with this text.
  EXPECT_EQ(text.str().rfind("# OrvNoiseTableMappingDpi:\n# path = " + path + "\nkey = noiseTable.map\nversion = 2\n"
                             "mapping =\n",
                             0),
            0u);

  // The image is the path and its NUL; the rules themselves are not in it.
  ASSERT_EQ(mapping.byteSize(), path.size() + 1);
  std::vector<char> bytes(mapping.byteSize());
  ASSERT_TRUE(mapping.copyToBytes(bytes.data()) == orvNoError);
  // Changing the file between writing the image and rebuilding from it shows which of the two the
  // rules come from.
  dir.write("a.map", "key = noiseTable.map\nmapping\nsourceType i32\nany tableB\n");
  OrvDPI *rebuilt = mapping.clone();
  ASSERT_NE(rebuilt, nullptr);
  ASSERT_TRUE(rebuilt->initializeFromBytes(bytes.data()) == orvNoError);
  std::vector<std::string> keys;
  ASSERT_TRUE(static_cast<OrvNoiseTableMappingDpi *>(rebuilt)->selector.getKeys(keys) == orvNoError);
  // The clone started with the rule for tableA. Finding tableB alone proves that the file was read
  // again and that the earlier rules were replaced, not added to.
  EXPECT_EQ(keys, std::vector<std::string>{"tableB"});
  // The clone belongs to the caller, who has to delete it.
  delete rebuilt;

  OrvNoiseTableMappingDpi missing((dir / "none.map").string());
  EXPECT_NE(std::string(missing.getError()->getMessage()).find("OrvNoiseTableMappingDpi::readAscii"),
            std::string::npos);
}

// Runs the whole path from files to shared tables, with one table that declares its key and one
// that has to be given a key from its name.
TEST_F(OrvNoiseTableCapabilityTest, InstallsTheFolderAndSharesOneTablePerKey) {
  install("noiseTable-neg.tbl", tableText("scanA-neg", 10));
  install("lab-noiseTable-pos.tbl", tableText("", 20));
  // The second rule names the generated key, so initialization passes only if key generation and
  // mapping agree: "lab-noiseTable-pos.tbl" has to become "noiseTable-pos.tbl".
  install("noiseTable.map", mappingText("scanA-neg", "noiseTable-pos.tbl"));
  install("readme.txt", "not a table\n");
  // Success here also shows that readme.txt is ignored and not taken for a broken table.
  ASSERT_TRUE(OrvNoiseTableCapability::initialize() == orvNoError);
  EXPECT_TRUE(cached("scanA-neg"));
  // Without a key line the key is the file name from "noiseTable" on.
  EXPECT_TRUE(cached("noiseTable-pos.tbl"));
  EXPECT_TRUE(cached("noiseTable.map"));

  OrvNoiseTablePtr negative, positive, again;
  // Source type 1 hits the explicit rule and gets the table flat at 10; type 3 has no rule of its
  // own and falls to "any", flat at 20.
  ASSERT_TRUE(OrvNoiseTableCapability::getNoiseTable(contextOf(1), negative) == orvNoError);
  ASSERT_TRUE(OrvNoiseTableCapability::getNoiseTable(contextOf(3), positive) == orvNoError);
  ASSERT_TRUE(OrvNoiseTableCapabilityImpl::selectNoiseTable(contextOf(1), again) == orvNoError);
  EXPECT_EQ(negative->getValues()[0], 10.0f);
  EXPECT_EQ(positive->getValues()[4095], 20.0f);
  // One pointer came through the facade and the other straight from the implementation, yet both
  // are the same object.
  EXPECT_EQ(negative.get(), again.get());

  std::string key;
  ASSERT_TRUE(OrvNoiseTableCapabilityImpl::generateKey("x-noiseTable-7.tbl", key) == orvNoError);
  EXPECT_EQ(key, "noiseTable-7.tbl");
  EXPECT_EQ(orvInnermostMessage(OrvNoiseTableCapabilityImpl::generateKey("x.tbl", key)),
            "Couldn't find 'noiseTable' prefix in DPI filename 'x.tbl'.");
}

// Lets several first requests for one key overlap; whichever thread builds the table, all eight
// have to end up with the same object.
TEST_F(OrvNoiseTableCapabilityTest, EightThreadsSelectingANewKeyGetOneTable) {
  install("noiseTable-race.tbl", tableText("race-key", 3));
  install("noiseTable.map", mappingText("race-key", "race-key"));
  ASSERT_TRUE(OrvNoiseTableCapability::initialize() == orvNoError);
  // Sized before the threads start, because each thread keeps a reference to its own element and a
  // growing vector would move them.
  std::vector<OrvNoiseTablePtr> tables(8);
  std::vector<std::thread> threads;
  for (OrvNoiseTablePtr &table : tables)
    threads.emplace_back([&table] { OrvNoiseTableCapabilityImpl::selectNoiseTable(contextOf(1), table); });
  for (std::thread &thread : threads) thread.join();
  for (const OrvNoiseTablePtr &table : tables) {
    // The threads drop the returned errors, so a failed selection shows up here as an empty
    // pointer.
    ASSERT_TRUE(table);
    EXPECT_EQ(table.get(), tables[0].get());
  }
}

// Each case is a complete folder that makes initialization fail at one point, and it is checked by
// code and by message text.
TEST_F(OrvNoiseTableCapabilityTest, EachFailureOfTheScan) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> files;
    std::uint32_t code;
    std::string message;  // the innermost message
  };
  // The codes tell the stages apart: 8 for a mapping that is absent or does not fit the tables, 1
  // for a name that yields no key, 105 for a table that cannot be read. The tables that can be
  // read have different keys, so one cached by an earlier case cannot satisfy a later one.
  const std::vector<Case> cases = {
      {"no mapping", {{"noiseTable-1.tbl", tableText("k1", 1)}}, 8,
       "Could not find the default mapping DPI ('noiseTable.map')."},
      {"capital extension is not read",
       {{"noiseTable-2.TBL", tableText("k2", 1)}, {"noiseTable.map", mappingText("k2", "k2")}}, 8,
       "NoiseTableMapping key 'k2' not found in cache."},
      {"no default",
       {{"noiseTable-3.tbl", tableText("k3", 1)},
        {"noiseTable.map", "key = noiseTable.map\nmapping\nsourceType i32\n1 k3\n"}},
       8, "The mapping table has no default key."},
      {"name without the prefix", {{"lab.tbl", tableText("", 1)}}, 1,
       "Couldn't find 'noiseTable' prefix in DPI filename 'lab.tbl'."},
      {"broken table", {{"noiseTable-4.tbl", "bands = 3\nnoiseTable\n"}}, 105, "maxCodeValue was not found."},
  };
  for (const Case &c : cases) {
    // Emptied for each case, or the files of the case before would be scanned again.
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    for (const auto &[name, text] : c.files) install(name, text);
    const OrvErrorPtr error = OrvNoiseTableCapabilityImpl::initialize(folder());
    ASSERT_FALSE(error == orvNoError) << c.what;
    EXPECT_EQ(error->getCode(), c.code) << c.what;
    // Errors of the tables and of the key are passed on in braces.
    EXPECT_NE(std::string(error->getMessage()).find(c.message), std::string::npos) << c.what << ": "
                                                                                   << error->getMessage();
  }

  // Of two mapping files the one keyed "noiseTable.map" is taken.
  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  install("noiseTable-5.tbl", tableText("k5", 5));
  // This mapping names a table that is not installed, so initialization would fail if it were
  // chosen; success proves that the declared key decides and not the file name or order.
  install("a.map", mappingText("missing", "missing", "other.map"));
  install("b.map", mappingText("k5", "k5"));
  EXPECT_TRUE(OrvNoiseTableCapabilityImpl::initialize(folder()) == orvNoError);

  EXPECT_EQ(orvInnermostMessage(OrvNoiseTableCapabilityImpl::initialize(folder() + "-absent")),
            "Can't open install directory!");
  orvEngineCache = nullptr;
  EXPECT_EQ(orvInnermostMessage(OrvNoiseTableCapabilityImpl::initialize(folder())), "Orvane cache does not exist.");
  // Put back so that the last check runs with a cache and fails only for the missing install
  // folder.
  orvEngineCache = cache;
  // Only the argument-free initialize() needs this path, so the last check goes through the
  // facade.
  orvInstallFolder().clear();
  EXPECT_EQ(orvInnermostMessage(OrvNoiseTableCapability::initialize()), "Can't find install directory!");
}

// Checks what the facade adds to the tables: one shared instance per scene, an export that has
// nothing to give, and a print framed by begin and end lines.
TEST_F(OrvNoiseTableCapabilityTest, FacadeIsAcquiredOnceAndPrintsItsRules) {
  install("noiseTable-6.tbl", tableText("k6", 6));
  install("noiseTable.map", mappingText("k6", "k6"));
  ASSERT_TRUE(OrvNoiseTableCapability::initialize() == orvNoError);
  OrvNoiseTableCapabilityPtr first, second;
  ASSERT_TRUE(OrvNoiseTableCapability::acquire(frame, "noiseTable", first) == orvNoError);
  ASSERT_TRUE(OrvNoiseTableCapability::acquire(frame, "noiseTable", second) == orvNoError);
  EXPECT_EQ(first.get(), second.get());
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(first->exportPack(pack) == orvNoError);
  // Export succeeds and leaves the pack null, so callers have to test the pack as well as the
  // error.
  EXPECT_FALSE(pack);
  std::ostringstream text;
  first->print(text);
  const std::string block = text.str();
  EXPECT_EQ(block.rfind("#Begin OrvNoiseTableCapability Version = 03.60\n\nOrvNoiseTableCapabilityImpl:\n", 0), 0u)
      << block;
  EXPECT_NE(block.find("k6"), std::string::npos);
  // 30 is the length of the closing text with both its newlines, so nothing may follow it.
  EXPECT_EQ(block.substr(block.size() - 30), "\n#End OrvNoiseTableCapability\n");
}
