// Mapping files: header lines, the selection text, the byte image of the
// cache, the dump and every error text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvMappingDpi.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_mapping_dpi_test {

// Header lines come first, then "mapping =" starts the selection text. Its first line pairs four
// names with their types. Each rule below has four conditions and ends with the key it selects.
const char kExample[] =
    "* tone mappings for one capability\n"
    "key = toneMap\n"
    "version = 01.00\n"
    "mapping =\n"
    "filmFamily c16 speed i32 negative bool density float\n"
    "velora (100,400) true any keyA\n"
    "any any any any keyD\n";

std::vector<std::string> keysOf(OrvMappingDpi &mapping) {
  std::vector<std::string> keys;
  EXPECT_TRUE(mapping.selector.getKeys(keys) == orvNoError);
  return keys;
}

TEST(OrvMappingDpi, ReadsKeyVersionAndSelector) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("tone.map", kExample).string();
  OrvMappingDpi mapping(path);
  ASSERT_TRUE(mapping.getError() == orvNoError);
  EXPECT_EQ(mapping.path, path);
  EXPECT_EQ(mapping.declaredKey(), "toneMap");
  EXPECT_EQ(mapping.version, "01.00");
  EXPECT_EQ(mapping.selector.body()->parameters.size(), 4u);
  EXPECT_EQ(keysOf(mapping), (std::vector<std::string>{"keyA", "keyD"}));
  // The key declared in the file is kept apart from the object's own key, which reading leaves
  // empty.
  EXPECT_EQ(mapping.getKey(), "");
}

struct HeaderCase {
  std::string text;
  const char *key;
  const char *version;
  std::vector<std::string> keys;
};

TEST(OrvMappingDpi, HeaderLines) {
  // One parameter and one rule: the key "one" shows up only when the selection text was really
  // read.
  const std::string rules = "speed i32\n1 one\n";
  // A header line is "name = value" with a blank before the sign, in any letter case; the value
  // ends at the next blank and a later line wins. The first other line that is not blank ends the
  // header. If its first word is "mapping", the selection text follows, otherwise nothing more is
  // read. So "key =" hides the version after it and " # note" hides the key, whereas "mapping = x"
  // counts as an ordinary header line and starts no selection.
  const std::vector<HeaderCase> cases = {
      {"key = tone curve\nKEY = later\nVersion = 2 x\n", "later", "2", {}},
      {"key = tone curve\n", "tone", "", {}},
      {"Key=toneMap\nmapping =\n" + rules, "", "", {}},
      {"key = a\nkey =\nversion = 1\n", "a", "", {}},
      {"mapping = x\n" + rules, "", "", {}},
      {"MAPPING\n" + rules, "", "", {"one"}},
      {"mapping =\n" + rules, "", "", {"one"}},
      {"mapping all\n" + rules, "", "", {"one"}},
      {"mapping=\n" + rules, "", "", {}},
      {"   \n\t\nkey = k\nmapping\n" + rules, "k", "", {"one"}},
      // A comment with a blank before its "#" is an ordinary line.
      {" # = note\nkey = k\n", "k", "", {}},
      {" # note\nkey = k\n", "", "", {}},
      // The last rule needs no line feed.
      {"mapping\nspeed i32\n1 one", "", "", {"one"}},
      {std::string(300, 'x') + " = y\nkey = long\n", "long", "", {}},
  };
  korvel::testing::TempDir dir;
  for (const HeaderCase &c : cases) {
    OrvMappingDpi mapping(dir.write("case.map", c.text).string());
    ASSERT_TRUE(mapping.getError() == orvNoError) << c.text;
    EXPECT_EQ(mapping.declaredKey(), c.key) << c.text;
    EXPECT_EQ(mapping.version, c.version) << c.text;
    EXPECT_EQ(keysOf(mapping), c.keys) << c.text;
  }
}

// The text after the description line of an error.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error->getMessage();
  return description.substr(description.find('\n') + 1);
}

TEST(OrvMappingDpi, FileErrors) {
  korvel::testing::TempDir dir;
  const std::string absent = (dir / "absent.map").string();
  const std::string empty = dir.write("empty.map", "").string();
  // An absent file already fails when its size is asked for, an empty one only at the read. Both
  // give code 301.
  for (const auto &[path, message] : std::vector<std::pair<std::string, std::string>>{
           {absent, "Can't determine size of '" + absent + "'."}, {empty, "Can't read '" + empty + "'."}}) {
    OrvMappingDpi mapping(path);
    const OrvErrorPtr error = mapping.getError();
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 301u);
    EXPECT_EQ(messageOf(error), "Function: OrvMappingDpi::readAscii: " + message);
  }

  // The type "int" is not one the selector knows. Its error is wrapped in the file reader's own,
  // so the test checks the start of the outer text and the inner reason separately.
  OrvMappingDpi invalid(dir.write("bad.map", "key = k\nmapping\nspeed int\n").string());
  const OrvErrorPtr error = invalid.getError();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 301u);
  const std::string message = messageOf(error);
  EXPECT_EQ(message.rfind("Function: OrvMappingDpi::readAscii: Failed in {DroskError - OrvError:301", 0), 0u)
      << message;
  EXPECT_NE(message.find("There were no parameters in 'speed int'.}"), std::string::npos) << message;
  // The header was read before the selector failed, and its values stay in the object despite the
  // error.
  EXPECT_EQ(invalid.declaredKey(), "k");

  // A file that cannot be read leaves a read object as it was.
  OrvMappingDpi mapping(dir.write("tone.map", kExample).string());
  EXPECT_FALSE(mapping.readAscii(absent) == orvNoError);
  EXPECT_EQ(mapping.path, (dir / "tone.map").string());
  EXPECT_EQ(mapping.declaredKey(), "toneMap");
}

// The byte image holds no parsed data, just the path and its terminating zero. Rebuilding
// therefore depends on the file still being there, and picks up what it holds at that time.
TEST(OrvMappingDpi, ByteImageIsThePathAndRebuildingReadsTheFileAgain) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("tone.map", kExample).string();
  OrvMappingDpi mapping(path);
  ASSERT_EQ(mapping.byteSize(), path.size() + 1);
  // The filler is not zero, so the string below ends in the right place only if copyToBytes wrote
  // the terminator itself.
  std::vector<char> bytes(mapping.byteSize(), 'x');
  ASSERT_TRUE(mapping.copyToBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(std::string(bytes.data()), path);

  // This object starts from a file that does not exist, so whatever it holds later must have come
  // through the bytes.
  OrvMappingDpi rebuilt((dir / "none.map").string());
  ASSERT_TRUE(rebuilt.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(rebuilt.path, path);
  EXPECT_EQ(rebuilt.declaredKey(), "toneMap");
  EXPECT_EQ(rebuilt.version, "01.00");
  EXPECT_EQ(keysOf(rebuilt), (std::vector<std::string>{"keyA", "keyD"}));

  for (const auto &[error, function] : std::vector<std::pair<OrvErrorPtr, std::string>>{
           {mapping.copyToBytes(nullptr), "OrvMappingDpi::copyToBytes"},
           {mapping.initializeFromBytes(nullptr), "OrvMappingDpi::initializeFromBytes"}}) {
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_EQ(messageOf(error), "Function: " + function + ": pBytes parameter is NULL");
  }
  const std::string absent = (dir / "absent.map").string();
  // A plain C string is a valid byte image. Here it names no file, and the read error comes back
  // wrapped under the name of initializeFromBytes.
  const OrvErrorPtr missing = rebuilt.initializeFromBytes(absent.c_str());
  ASSERT_FALSE(missing == orvNoError);
  EXPECT_EQ(missing->getCode(), 301u);
  EXPECT_EQ(messageOf(missing).rfind("Function: OrvMappingDpi::initializeFromBytes: Failed in {", 0), 0u);
}

TEST(OrvMappingDpi, CloneIsANewCacheEntryOfTheSameFile) {
  korvel::testing::TempDir dir;
  OrvMappingDpi mapping(dir.write("tone.map", kExample).string());
  // Key and flag are set on the source so that their empty and false values in the clone show that
  // they are not carried over.
  mapping.setKey("tone.map");
  mapping.setFlag(true);
  std::unique_ptr<OrvDPI> copy(mapping.clone());
  // The cast pointer is only a view; copy owns the object.
  auto *clone = dynamic_cast<OrvMappingDpi *>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->getKey(), "");
  EXPECT_FALSE(clone->getFlag());
  EXPECT_EQ(clone->declaredKey(), "toneMap");
  EXPECT_EQ(keysOf(*clone), (std::vector<std::string>{"keyA", "keyD"}));
  // The copy's rules are its own.
  std::istringstream other("flag bool\ntrue t\n");
  // Giving the source new rules must leave the clone's keys alone, so the two cannot share one
  // selector body.
  ASSERT_TRUE(mapping.selector.init(other) == orvNoError);
  EXPECT_EQ(keysOf(*clone), (std::vector<std::string>{"keyA", "keyD"}));
}

// The lines that the dump adds, such as the path, begin with "#" and are skipped as comments when
// the dump is read as a mapping file.
TEST(OrvMappingDpi, DumpReadsBackAsTheSameMapping) {
  korvel::testing::TempDir dir;
  const std::string path = dir.write("tone.map", kExample).string();
  OrvMappingDpi mapping(path);
  std::ostringstream dump;
  mapping.print(dump);
  EXPECT_EQ(dump.str().rfind("# OrvMappingDpi:\n# path = " + path + "\nkey = toneMap\nversion = 01.00\nmapping =\n"
                             "# OrvKeySelector:\n",
                             0),
            0u)
      << dump.str();
  OrvMappingDpi again(dir.write("again.map", dump.str()).string());
  ASSERT_TRUE(again.getError() == orvNoError);
  EXPECT_EQ(again.declaredKey(), "toneMap");
  EXPECT_EQ(again.version, "01.00");
  EXPECT_EQ(keysOf(again), (std::vector<std::string>{"keyA", "keyD"}));
  std::ostringstream dumpAgain;
  again.print(dumpAgain);
  // The two dumps name different paths, so they are compared from the "key =" line onwards.
  EXPECT_EQ(dumpAgain.str().substr(dumpAgain.str().find("key =")), dump.str().substr(dump.str().find("key =")));
}

}  // namespace orv_mapping_dpi_test
