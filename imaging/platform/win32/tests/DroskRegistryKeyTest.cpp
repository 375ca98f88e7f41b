// The library's read-only registry from its settings file: keys, typed
// values, and broken files, which read as having no keys at all.
#include <gtest/gtest.h>

#include "DroskRegistryKey.h"
#include "temp_dir.h"

namespace drosk_registry_key_test {

using drosk_platform::RegistryKey;

// Each test gets a fixture of its own, and so a separate directory.
class SettingsFile : public ::testing::Test {
 protected:
  // Returns the path in the UTF-16 form that open takes. The file name is fixed, so the cases of
  // one test share one path.
  std::u16string write(const std::string &text) { return dir.write("KorvelIma.reg", text).u16string(); }
  korvel::testing::TempDir dir;
};

// Puts a dword back together from its bytes, lowest first: 02 00 00 00 gives 2. The data must hold
// at most four bytes, since a fifth would shift a 32-bit word by 32, which C++ leaves undefined.
std::uint32_t dwordOf(const RegistryKey::Value &value) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < value.data.size(); ++i) word |= static_cast<std::uint32_t>(value.data[i]) << (8 * i);
  return word;
}

TEST_F(SettingsFile, AKeyHoldsItsTypedValuesInFileOrder) {
  // The text mixes both line endings, both comment marks and blanks around a name. The last line
  // repeats the first name in capitals.
  const std::u16string file = write(
      "; Korvel imaging settings\r\n"
      "[SOFTWARE\\Korvel\\KorvelIma]\r\n"
      "Vexdal=dword:2\r\n"
      "\r\n"
      "[SOFTWARE\\Korvel\\KorvelIma\\ColorNegPremium]\n"
      "# the defaults are replaced\n"
      "pfd = dword:00000000\n"
      "flesh sba=dword:1\n"
      "note=sz: kept as written \n"
      "big=dword:FFFFFFFF\n"
      "PFD=dword:2\n");
  RegistryKey key;
  // The path is all lower case while the file's is mixed: key names match without regard to case.
  ASSERT_TRUE(key.open(file, "software\\korvel\\korvelima\\colornegpremium"));
  // Five value lines make four values: "PFD=dword:2" replaces the 0 of "pfd" in place, so index 0
  // keeps the first spelling and reads 2.
  ASSERT_EQ(key.valueCount(), 4u);
  const struct {
    const char *name;
    std::uint32_t type;
    std::uint32_t word;
  } expected[] = {{"pfd", RegistryKey::kTypeDword, 2},
                  {"flesh sba", RegistryKey::kTypeDword, 1},
                  {"note", RegistryKey::kTypeSz, 0},
                  {"big", RegistryKey::kTypeDword, 0xFFFFFFFFu}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    RegistryKey::Value value;
    ASSERT_TRUE(key.enumValue(i, value));
    EXPECT_EQ(value.name, expected[i].name);
    EXPECT_EQ(value.type, expected[i].type);
    // The text value's word in the table is only a filler; its bytes are checked below.
    if (value.type == RegistryKey::kTypeDword) {
      EXPECT_EQ(dwordOf(value), expected[i].word);
    }
  }
  RegistryKey::Value note;
  ASSERT_TRUE(key.queryValue("NOTE", note));
  // The blanks on both sides belong to the text, and no terminating NUL is stored with it.
  EXPECT_EQ(std::string(note.data.begin(), note.data.end()), " kept as written ");
  RegistryKey::Value none;
  // Indexes run from 0 to 3, so 4 is the first one past the end.
  EXPECT_FALSE(key.enumValue(4, none));
  EXPECT_FALSE(key.queryValue("absent", none));

  RegistryKey library;
  ASSERT_TRUE(library.open(file, "SOFTWARE\\Korvel\\KorvelIma"));
  RegistryKey::Value vexdal;
  ASSERT_TRUE(library.queryValue("Vexdal", vexdal));
  EXPECT_EQ(dwordOf(vexdal), 2u);
}

TEST_F(SettingsFile, AMissingFileOrKeyIsAMissingKey) {
  RegistryKey key;
  EXPECT_FALSE(key.open((dir.path() / "none.reg").u16string(), "SOFTWARE\\Korvel\\KorvelIma"));
  // The file and the parent key exist here, yet a missing subkey does not fall back to its parent.
  EXPECT_FALSE(
      key.open(write("[SOFTWARE\\Korvel\\KorvelIma]\nVexdal=dword:1\n"), "SOFTWARE\\Korvel\\KorvelIma\\ColorPos"));
  EXPECT_FALSE(key.isOpen());
  EXPECT_EQ(key.valueCount(), 0u);
}

TEST_F(SettingsFile, ABrokenFileHasNoKeys) {
  const std::string good = "[SOFTWARE\\Korvel\\KorvelIma]\nVexdal=dword:1\n";
  const struct {
    const char *name;
    // A std::string, because the NUL case needs its explicit length of 9: built from a plain C
    // string it would end at "a".
    std::string text;
  } cases[] = {
      {"a value before any key", "Vexdal=dword:1\n" + good},
      {"a line of neither form", good + "Vexdal\n"},
      {"an unknown type", good + "x=binary:00\n"},
      {"no digits", good + "x=dword:\n"},
      {"nine digits", good + "x=dword:000000001\n"},
      {"a digit that is no hexadecimal", good + "x=dword:12g\n"},
      {"an empty name", good + "=dword:1\n"},
      {"an unclosed key", good + "[SOFTWARE\n"},
      {"a NUL byte", good + std::string("x=sz:a\0b\n", 9)},
      {"a line too long", good + "x=sz:" + std::string(40000, 'x') + "\n"},
      {"a file too large", good + std::string(RegistryKey::kMaxFileBytes, ';')},
  };
  // Apart from the first, each case adds its bad text after a key that is whole, so a refusal
  // shows that one bad line costs the entire file. Each text goes through both open and parse.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RegistryKey key;
    EXPECT_FALSE(key.open(write(c.text), "SOFTWARE\\Korvel\\KorvelIma"));
    std::vector<RegistryKey::Section> sections;
    EXPECT_FALSE(RegistryKey::parse(c.text, sections));
  }
  RegistryKey key;
  // The shared good part opens by itself, so the refusals above come from what each case added.
  EXPECT_TRUE(key.open(write(good), "SOFTWARE\\Korvel\\KorvelIma"));
}

}  // namespace drosk_registry_key_test
