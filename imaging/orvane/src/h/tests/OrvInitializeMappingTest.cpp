// Installing a capability's folder of parameter files and mapping files in
// the cache, and picking each scene's parameter file by key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvInitializeMapping.h"
#include "ParameterReader.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_initialize_mapping_test {

// A parameter file of one number, "gain", and an optional "key" line.
class GainDpi : public OrvDPI {
 public:
  GainDpi() = default;
  explicit GainDpi(const std::string &path) {
    Reader reader(*this);
    const DroskErrorRef error = reader.read(path);
    if (!error.isNull())
      setStatus(OrvError::createFromString(301, "GainDpi::GainDpi", std::string("Failed in {") + error->getMessage() + "}",
                                           "test", __LINE__));
  }
  const std::string &declaredKey() const { return declared; }

  std::ostream &print(std::ostream &stream) override { return stream << "gain = " << gain; }
  OrvDPI *clone() override { return new GainDpi(*this); }
  OrvErrorPtr copyToBytes(void *bytes) override {
    std::memcpy(bytes, &gain, sizeof gain);
    return orvNoError;
  }
  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    std::memcpy(&gain, bytes, sizeof gain);
    return orvNoError;
  }
  std::uint32_t byteSize() override { return sizeof gain; }

  std::int32_t gain = -1;
  std::string declared;

 private:
  struct Reader : ParameterReader {
    explicit Reader(GainDpi &target) : target(target) {}
    DroskErrorRef scanScalarParameter(const char *, int, const char *name, const char *value, int &taken) override {
      taken = 1;
      if (std::strcmp(name, "key") == 0)
        target.declared = std::string(value).substr(0, std::string(value).find(' '));
      else if (std::strcmp(name, "gain") == 0)
        target.gain = std::atoi(value);
      else
        taken = 0;
      return DroskErrorRef();
    }
    GainDpi &target;
  };
};

using Install = OrvInitializeMapping<GainDpi>;

const char kMapping[] =
    "key = color.map\nversion = 01.00\nmapping =\nfilm c8\nvelora color-a.dpi\naurel x\nany color-b.dpi\n";

// An engine cache over a temporary folder, and the capability's folder.
class OrvInitializeMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "cache");
    cache = new OrvCache(1 << 20, (dir / "cache").string());
    ASSERT_TRUE(cache->getError() == orvNoError);
    orvEngineCache = cache;
    std::filesystem::create_directory(dir / "color");
    folder = (dir / "color").string();
  }
  void TearDown() override {
    orvEngineCache = nullptr;
    delete cache;
  }

  void write(const std::string &name, const std::string &text) { dir.write("color/" + name, text); }
  // The usual folder: one file named by its key line, two by their names.
  void writeFamily() {
    write("x-named.dpi", "key = x\ngain = 1\n");
    write("old-color-a.dpi", "gain = 2\n");
    write("color-b.dpi", "gain = 3\n");
    write("color.map", kMapping);
  }
  bool cached(const std::string &key) {
    OrvCacheToken token = OrvInvalidToken;
    EXPECT_TRUE(cache->lookup(token, key) == orvNoError);
    return token != OrvInvalidToken;
  }
  std::vector<std::string> rulesOf(OrvKeySelector &selector) {
    std::vector<std::string> keys;
    EXPECT_TRUE(selector.getKeys(keys) == orvNoError);
    return keys;
  }
  static std::string messageOf(const OrvErrorPtr &error) { return error ? error->getMessage() : "no error"; }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
  std::string folder;
  OrvKeySelector selector;
  DroskMutex lock;
};

OrvSceneContextPtr filmContext(const char *film) {
  OrvSceneContextPtr context(new OrvSceneContext());
  context->insert("film", static_cast<std::uint32_t>(std::strlen(film) + 1), film, true);
  return context;
}

TEST_F(OrvInitializeMappingTest, InstallsEveryFileAndSelectsByKey) {
  writeFamily();
  // Other extensions, names without a dot and the folder's own entries are
  // passed over; a name that is only ".dpi" is a parameter file.
  for (const char *ignored : {"upper.DPI", "color-c.dpi.bak", "color-d.dpix", "color", "notes.txt"})
    write(ignored, "not a parameter file\n");
  write(".dpi", "key = dot\ngain = 9\n");
  ASSERT_TRUE(Install::initialize(folder, "color.map", "color", selector) == orvNoError);
  for (const char *key : {"x", "color-a.dpi", "color-b.dpi", "color.map", "dot"}) EXPECT_TRUE(cached(key)) << key;
  for (const char *key : {"color-c.dpi.bak", "color-d.dpix", "upper.DPI", "old-color-a.dpi"}) EXPECT_FALSE(cached(key));
  EXPECT_EQ(rulesOf(selector), (std::vector<std::string>{"color-a.dpi", "x", "color-b.dpi"}));

  for (const auto &[film, gain] : std::vector<std::pair<const char *, std::int32_t>>{
           {"velora", 2}, {"aurel", 1}, {"other", 3}}) {
    GainDpi dpi;
    ASSERT_TRUE(Install::selectDpi(filmContext(film), selector, lock, dpi) == orvNoError) << film;
    EXPECT_EQ(dpi.gain, gain) << film;
  }
  std::string key;
  ASSERT_TRUE(Install::selectDpiKey(OrvSceneContextPtr(new OrvSceneContext()), selector, lock, key) == orvNoError);
  EXPECT_EQ(key, "color-b.dpi");
}

TEST_F(OrvInitializeMappingTest, AFolderWithATrailingBackslashGivesTheSamePaths) {
  writeFamily();
  ASSERT_TRUE(Install::initialize(folder + "\\", "color.map", "color", selector) == orvNoError);
  EXPECT_TRUE(cached("color-a.dpi"));
}

TEST_F(OrvInitializeMappingTest, AParameterFileThatFailsStopsWithItsPathAndKeepsTheEarlierOnes) {
  struct Case {
    const char *name;
    const char *text;  // null: a sub-folder of that name
    std::string inner;
  };
  const std::vector<Case> cases = {
      {"b.dpi", "gain = 1\n", "Couldn't find 'color' prefix in DPI filename 'b.dpi'."},
      {"color-c.dpi", "gain\n", "Format is not 'paramName = paramValue'"},
      // A folder in the file's place does not open.
      {"color-c.dpi", nullptr, "Can't open '"},
  };
  for (const Case &c : cases) {
    std::filesystem::remove_all(dir / "color");
    std::filesystem::create_directory(dir / "color");
    write("a-color.dpi", "gain = 1\n");
    if (c.text != nullptr)
      write(c.name, c.text);
    else
      std::filesystem::create_directory(dir / "color" / c.name);
    write("color.map", kMapping);
    const OrvErrorPtr error = Install::initialize(folder, "color.map", "color", selector);
    ASSERT_FALSE(error == orvNoError) << c.name;
    const std::string message = messageOf(error);
    EXPECT_NE(message.find("Function: OrvInitializeMapping::initialize: Error installing DPI file '" + folder + "\\" +
                           c.name + "'{"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(c.inner), std::string::npos) << message;
    EXPECT_TRUE(cached("color.dpi")) << "the file before it stays installed";
    EXPECT_TRUE(rulesOf(selector).empty());
    EXPECT_EQ(error->getCode(), c.text == nullptr || std::strcmp(c.text, "gain\n") == 0 ? 301u : 1u);
    TearDown();
    SetUp();
  }
}

TEST_F(OrvInitializeMappingTest, DuplicateKeysFailInNameOrderWhateverTheListing) {
  writeFamily();
  write("color-z.dpi", "key = x\ngain = 5\n");
  const OrvErrorPtr error = Install::initialize(folder, "color.map", "color", selector);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  // "color-z.dpi" sorts before "x-named.dpi", so the later one is refused.
  EXPECT_NE(messageOf(error).find("Error installing DPI file '" + folder + "\\x-named.dpi'"), std::string::npos);
  EXPECT_NE(messageOf(error).find("DPI key 'x' has already been read and installed."), std::string::npos);
  GainDpi dpi;
  ASSERT_TRUE(cache->getByKey("x", dpi) == orvNoError);
  EXPECT_EQ(dpi.gain, 5);
}

TEST_F(OrvInitializeMappingTest, TheFirstMappingFileByNameWhoseKeyIsTheMappingNameIsTaken) {
  writeFamily();
  std::filesystem::remove(dir / "color" / "color.map");
  write("a.map", "key = other.map\nmapping\nfilm c8\nany color-a.dpi\n");
  write("b.map", "version = 1\nmapping\nfilm c8\nany color-a.dpi\n");
  write("c.map", "key = color.map\nmapping\nfilm c8\nany x\n");
  write("d.map", "key = color.map\nmapping\nfilm c8\nany color-b.dpi\n");
  ASSERT_TRUE(Install::initialize(folder, "color.map", "color", selector) == orvNoError);
  EXPECT_EQ(rulesOf(selector), (std::vector<std::string>{"x"}));
  OrvMappingDpi installed((dir / "none.map").string());
  ASSERT_TRUE(cache->getByKey("color.map", installed) == orvNoError);
  EXPECT_EQ(installed.path, folder + "\\c.map");
}

TEST_F(OrvInitializeMappingTest, MappingFaults) {
  struct Case {
    const char *mapping;  // null: no mapping file
    std::uint32_t code;
    const char *message;
  };
  const std::vector<Case> cases = {
      {nullptr, 8, "Could not find the default mapping DPI ('color.map')."},
      {"key = other.map\nmapping\nfilm c8\nany x\n", 8, "Could not find the default mapping DPI ('color.map')."},
      {"key = color.map\nmapping\nfilm c8\nvelora x\nany nope\n", 8, "Mapping key 'nope' not found in cache."},
      {"key = color.map\nmapping\nfilm c8\nvelora x\n", 8, "The mapping table has no default key."},
      {"key = color.map\nmapping\nfilm cx\n", 301, "There were no parameters in 'film cx'."},
  };
  for (const Case &c : cases) {
    std::filesystem::remove_all(dir / "color");
    std::filesystem::create_directory(dir / "color");
    write("color-a.dpi", "key = x\ngain = 1\n");
    if (c.mapping != nullptr) write("color.map", c.mapping);
    const OrvErrorPtr error = Install::initialize(folder, "color.map", "color", selector);
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_NE(messageOf(error).find(c.message), std::string::npos) << messageOf(error);
    EXPECT_TRUE(cached("x")) << "every parameter file is installed first";
    EXPECT_TRUE(rulesOf(selector).empty());
    TearDown();
    SetUp();
  }
}

TEST_F(OrvInitializeMappingTest, ASecondRunFailsOnItsFirstFile) {
  writeFamily();
  ASSERT_TRUE(Install::initialize(folder, "color.map", "color", selector) == orvNoError);
  const OrvErrorPtr error = Install::initialize(folder, "color.map", "color", selector);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("Error installing DPI file '" + folder + "\\color-b.dpi'"), std::string::npos);
  EXPECT_NE(messageOf(error).find("DPI key 'color-b.dpi' has already been read and installed."), std::string::npos);
}

TEST_F(OrvInitializeMappingTest, FoldersThatCannotBeScannedAndAMissingCache) {
  const std::string overlong = folder + "\\" + std::string(300, 'f');
  for (const std::string &bad : {(dir / "absent").string(), overlong}) {
    const OrvErrorPtr error = Install::initialize(bad, "color.map", "color", selector);
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_NE(messageOf(error).find("Can't open install directory '" + bad + "'"), std::string::npos);
  }
  orvEngineCache = nullptr;
  GainDpi dpi;
  std::string key;
  for (const OrvErrorPtr &error : {Install::initialize(folder, "color.map", "color", selector),
                                   Install::installDpi(&dpi, "color-a.dpi", "color", key)}) {
    ASSERT_FALSE(error == orvNoError);
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_NE(messageOf(error).find("Orvane cache does not exist."), std::string::npos);
  }
}

TEST_F(OrvInitializeMappingTest, SelectionWithoutRulesOrWithoutAMatch) {
  GainDpi dpi;
  OrvErrorPtr error = Install::selectDpi(filmContext("velora"), selector, lock, dpi);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_NE(messageOf(error).find("Couldn't find key '' in mapping table."), std::string::npos);

  std::istringstream rules("film c8\nvelora missing\n");
  ASSERT_TRUE(selector.init(rules) == orvNoError);
  error = Install::selectDpi(filmContext("aurel"), selector, lock, dpi);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("Couldn't find key '' in mapping table."), std::string::npos);
  // A selected key without an entry: the cache's own error, with context.
  error = Install::selectDpi(filmContext("velora"), selector, lock, dpi);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(messageOf(error).find("Function: OrvInitializeMapping::selectDpi: {"), std::string::npos)
      << messageOf(error);
}

TEST(OrvInitializeMapping, GenerateKeyTakesTheNameFromThePrefixOn) {
  std::string key = "kept";
  ASSERT_TRUE(OrvInitializeMapping<GainDpi>::generateKey("old-color-a.dpi", "color", key) == orvNoError);
  EXPECT_EQ(key, "color-a.dpi");
  key = "kept";
  const OrvErrorPtr error = OrvInitializeMapping<GainDpi>::generateKey("a.dpi", "Color", key);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(error->getLine(), 63);
  EXPECT_EQ(key, "kept");
}

}  // namespace orv_initialize_mapping_test
