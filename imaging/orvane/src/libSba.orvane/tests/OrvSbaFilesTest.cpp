// The installation of scene balance's folder and the choice of a parameter
// file per scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "OrvCache.h"
#include "OrvSbaDPI.h"
#include "orvEngineState.h"
#include "orvInstallSbaFiles.h"
#include "orvNoError.h"
#include "selectSbaDpi.h"
#include "temp_dir.h"

namespace orv_sba_files_test {

namespace fs = std::filesystem;

// Installs scene balance's parameter folder into a cache and checks which parameter file is then
// chosen for a scene. The fixture gives each test its own copy of the shipped folder, which the
// test may change before it calls install; selectSbaDpi afterwards works from what the
// installation put into the cache. The cache pointer and the install folder are global state, so
// SetUp sets them and TearDown resets them. The failure tests compare the error's code and its
// text after the first line.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// Binary mode keeps the bytes unchanged, which matters because a pcode block is copied through
// here too. A file that cannot be opened gives an empty string and no error.
std::string textOf(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path kShipped = fs::path(KORVEL_ORVANE_PARAMETERS) / "sba";
const char kShippedPcode[] = "pcode-CN-default.pcd";
const char kShippedSfs[] = "sfsTable-CN-default.sfs";

// The shipped parameter file under another key and file names.
std::string parameterFile(const std::string &key, const std::string &pcode, const std::string &sfsTable) {
  // The new lines go behind the shipped ones and take effect because the last value for a name
  // wins. The shipped text has to end with a newline, or "key" would run into its last line.
  return textOf(kShipped / "SbaDPI" / "sba-CN-default.dpi") + "key = " + key + "\npcode = " + pcode +
         "\nsfstable = " + sfsTable + "\n";
}

// The shipped mapping file with one rule put before its own: scenes of
// source type 1 get the key CN-NEG.
std::string mappingWithNegativeRule() {
  std::string text = textOf(kShipped / "SbaDPI" / "sba.map");
  const std::string shippedRule = "any any any any any any CN-DEFAULT";
  const auto at = text.find(shippedRule);
  EXPECT_NE(at, std::string::npos);
  // The position matters: a scene of source type 1 fits both rules, and the earlier one is used.
  // Behind the catch-all rule the new one would never be reached. If the shipped rule is not
  // found, insert throws std::out_of_range after the expectation has been recorded.
  return text.insert(at, "any any 1 any any any CN-NEG\n");
}

// One engine per case: an install folder, a cache, and the shipped
// scene-balance folder copied as it is into the install folder.
class OrvSbaFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir / "cache");
    orvInstallFolder() = (dir / "install").string();
    cache = new OrvCache(1 << 22, (dir / "cache").string());
    orvEngineCache = cache;
    const fs::path sba = dir / "install" / "dataPathItems" / "sba";
    // fs::copy creates at most the last folder of its target, so the parents must exist first.
    fs::create_directories(sba);
    fs::copy(kShipped, sba, fs::copy_options::recursive);
  }
  // The global pointer is cleared before the cache is deleted, so it never refers to a destroyed
  // object.
  void TearDown() override {
    orvEngineCache = nullptr;
    delete cache;
    orvInstallFolder().clear();
  }
  // The name is relative to the copied sba folder. Call this before install, which reads the
  // folder as it stands at that moment.
  void write(const std::string &name, const std::string &text) {
    dir.write("install/dataPathItems/sba/" + name, text);
  }
  OrvErrorPtr install() { return orvInstallSbaFiles(orvParameterFolder("sba")); }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
};

TEST_F(OrvSbaFilesTest, InstallsTheShippedFolder) {
  const OrvErrorPtr error = install();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  // The table, the pcode and the map are stored under their file names, the parameter file under
  // the key it declares.
  for (const char *key : {kShippedSfs, kShippedPcode, "CN-DEFAULT", "sba.map"}) {
    // Reset for each key, because a missing key is not an error from lookup: only the token tells
    // whether it was found.
    OrvCacheToken token = OrvInvalidToken;
    ASSERT_TRUE(cache->lookup(token, key) == orvNoError);
    EXPECT_NE(token, OrvInvalidToken) << key;
  }
  // The pcode's source sits beside the block but is not installed.
  OrvCacheToken source = OrvInvalidToken;
  ASSERT_TRUE(cache->lookup(source, "CN-default.pcs") == orvNoError);
  EXPECT_EQ(source, OrvInvalidToken);
  OrvSbaDPI chosen;
  OrvSceneContextPtr scene(new OrvSceneContext());
  for (const char *name : {"sourceType", "metric", "scannerCode", "filmIso"}) {
    const std::int32_t value = 3;
    scene->insert(name, 4, &value, true);
  }
  const std::int16_t code = 12;
  scene->insert("productCode", 2, &code, true);
  scene->insert("genCode", 2, &code, true);
  // Both an empty scene and one with all six values set must fall to the shipped rule, whose six
  // conditions are all "any".
  for (const OrvSceneContextPtr &context : {OrvSceneContextPtr(new OrvSceneContext()), scene}) {
    ASSERT_TRUE(selectSbaDpi(context, chosen) == orvNoError);
    EXPECT_EQ(chosen.declaredKey(), "CN-DEFAULT");
    EXPECT_STREQ(chosen.params.pcode, kShippedPcode);
    EXPECT_EQ(chosen.dpiFileName, "sba-CN-default.dpi");
  }
}

TEST_F(OrvSbaFilesTest, SelectsPerScene) {
  write("SbaDPI/sba-negative.dpi", parameterFile("CN-NEG", kShippedPcode, kShippedSfs) + "cmm = 500\n");
  write("SbaDPI/sba.map", mappingWithNegativeRule());
  const OrvErrorPtr error = install();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  OrvSbaDPI chosen;
  // A scene without a sourceType does not match the rule for type 1 and goes on to the shipped
  // one.
  ASSERT_TRUE(selectSbaDpi(OrvSceneContextPtr(new OrvSceneContext()), chosen) == orvNoError);
  EXPECT_EQ(chosen.declaredKey(), "CN-DEFAULT");
  EXPECT_EQ(chosen.params.cmm, 1000);
  OrvSceneContextPtr negative(new OrvSceneContext());
  const std::int32_t sourceType = 1;
  negative->insert("sourceType", 4, &sourceType, true);
  // The same object is used again, so the selection must replace what the first call left in it:
  // cmm goes from 1000 to 500.
  ASSERT_TRUE(selectSbaDpi(negative, chosen) == orvNoError);
  EXPECT_EQ(chosen.declaredKey(), "CN-NEG");
  EXPECT_EQ(chosen.params.cmm, 500);
  EXPECT_EQ(chosen.dpiFileName, "sba-negative.dpi");
}

TEST_F(OrvSbaFilesTest, APcodeThatDoesNotDecodeStopsTheInstallation) {
  write("Pcode/pcode-odd", "abc");
  const OrvErrorPtr error = install();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(messageOf(error), "Function: putPcodeDPI: SbaDecodePcode failed, return code 6312");
  OrvCacheToken token = OrvInvalidToken;
  // The shipped pcode is still there: a failed installation does not take back what it had already
  // stored.
  ASSERT_TRUE(cache->lookup(token, kShippedPcode) == orvNoError);
  EXPECT_NE(token, OrvInvalidToken);
  // The token still holds the valid value from the lookup above, so this also requires lookup to
  // reset it when the key is missing.
  ASSERT_TRUE(cache->lookup(token, "pcode-odd") == orvNoError);
  EXPECT_EQ(token, OrvInvalidToken);
}

TEST_F(OrvSbaFilesTest, AParameterFileMustFindItsPcodeAndSectorTable) {
  struct Case {
    std::string pcode;
    std::string sfsTable;
    std::string message;
  };
  const Case cases[] = {
      {"pcode-zz", kShippedSfs, "Can't find pcode key pcode-zz in cache."},
      {kShippedPcode, "sfsTable-zz", "Can't find sfstable key sfsTable-zz in cache."},
      // Files in Sfs and Pcode count by their prefixes only.
      {"sba-CN-default.pcd", kShippedSfs, "Can't find pcode key sba-CN-default.pcd in cache."},
  };
  int round = 0;
  for (const Case &c : cases) {
    const fs::path folder = dir / ("cache" + std::to_string(++round));
    fs::create_directory(folder);
    // A cache of its own for each round, so that entries stored in one round cannot satisfy a key
    // in the next.
    OrvCache fresh(1 << 22, folder.string());
    orvEngineCache = &fresh;
    // The content is a valid pcode and lies in the right folder; only the name lacks the "pcode"
    // prefix. The third case can therefore fail for no reason but the name.
    write("Pcode/sba-CN-default.pcd", textOf(kShipped / "Pcode" / kShippedPcode));
    write("SbaDPI/sba-negative.dpi", parameterFile("CN-NEG", c.pcode, c.sfsTable));
    write("SbaDPI/sba.map", mappingWithNegativeRule());
    const OrvErrorPtr error = install();
    // Put back before the assertions, since a fatal one leaves the function at once and fresh is
    // destroyed with the round.
    orvEngineCache = cache;
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), 8u);
    EXPECT_EQ(messageOf(error), "Function: OrvSbaCapabilityImpl::initialize: " + c.message);
  }
}

TEST_F(OrvSbaFilesTest, FolderFailures) {
  fs::remove_all(dir / "install" / "dataPathItems" / "sba" / "Sfs");
  const OrvErrorPtr unlisted = install();
  ASSERT_FALSE(unlisted == orvNoError);
  EXPECT_EQ(unlisted->getCode(), 301u);
  EXPECT_EQ(messageOf(unlisted), "Function: OrvSbaCapabilityImpl::initialize: Can't open directory '" +
                                     orvParameterFolder("sba") + "Sfs'");
  // The Sfs folder is still missing here, so code 8 instead of 301 shows that the cache is checked
  // before the folder is opened.
  orvEngineCache = nullptr;
  const OrvErrorPtr noCache = install();
  orvEngineCache = cache;
  ASSERT_FALSE(noCache == orvNoError);
  EXPECT_EQ(noCache->getCode(), 8u);
}

}  // namespace orv_sba_files_test
