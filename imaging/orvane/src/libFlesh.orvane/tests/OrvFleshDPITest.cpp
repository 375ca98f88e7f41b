// The flesh parameter file: keys and formats, its refusals, the networks it
// registers, its dump and its byte image.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvFleshDPI.h"
#include "OrvFleshRegistry.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_flesh_dpi_test {

// Drops the first line of the message. Without a line break, find returns npos, npos + 1 wraps to
// 0 and the whole text is kept.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// A minimal network of two nodes: flesh is the root (parent -1) and lists node 1 as its child, and
// skin names node 0 as its parent. The tests rely on the root's name and on its single child.
const char *const kNetwork =
    "type general nodes 2\n0 name flesh type free parent -1 children 1 list 1 states 2 names yes no cpt 0.5 0.5 end\n"
    "1 name skin type free parent 0 children 0 s 2 r 2 names a b cpt 0.9 0.1 end 0.2 0.8 end\n";

// The install folder and the registry are process-wide. The folder is saved and restored, and the
// registry is cleared on both sides of a test, so that a network read by one test cannot satisfy a
// lookup in another.
class OrvFleshDPITest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedInstall = orvInstallFolder();
    orvInstallFolder() = dir.path().string();
    OrvFleshRegistry::instance().clear();
  }
  void TearDown() override {
    OrvFleshRegistry::instance().clear();
    orvInstallFolder() = savedInstall;
  }
  // Writes into the parameter folder below the install folder, where network names are resolved,
  // and returns the full path that the OrvFleshDPI constructor takes.
  std::string folderFile(const std::string &name, const std::string &text) {
    return dir.write("dataPathItems/flesh/FleshDPI/" + name, text).string();
  }

  korvel::testing::TempDir dir;
  std::string savedInstall;
};

// The text also holds a key the model does not know (gamma), which is passed over without an
// error.
TEST_F(OrvFleshDPITest, ReadsTheKeysInAnyCase) {
  const OrvFleshDPI dpi(folderFile("flesh-srcType-metric-default-default.dpi",
                                   "AXIALPROB = 0.3\nclipamount = 0.2\nloff = 12\nsoff = -7\ntoff = 9\nlscale = 1.5\n"
                                   "useAdvanced = 0\noneDTable = 1\nstOnly = 0\nfrontLitBeta = 0.2\nbeta = 0.4\n"
                                   "tSpace = 5\ndarkenOnly = 1\nlCondProbKey = cond tbl L\nsCondProbKey = condProbTblS\n"
                                   "gamma = 3\nexposureLimit = -0.5\nintermediateImageDir = /tmp/x\n"));
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  const FleshParams &p = dpi.model.params;
  EXPECT_EQ(p.axialProb, 0.3);
  EXPECT_EQ(p.clipAmount, 0.2);
  EXPECT_EQ(p.loff, 12);
  EXPECT_EQ(p.soff, -7);
  EXPECT_EQ(p.toff, 9);
  EXPECT_EQ(p.lscale, 1.5);
  EXPECT_EQ(p.useAdvanced, 0);
  EXPECT_EQ(p.oneDTable, 1);
  EXPECT_EQ(p.stOnly, 0);
  // frontLitBeta was read as 0.2 first; the later beta = 0.4 then sets both the front-lit and the
  // back-lit value, so the order of keys in the file matters.
  EXPECT_EQ(p.frontLitBeta, 0.4);
  EXPECT_EQ(p.backLitBeta, 0.4);
  // The file says 5: any nonzero number turns the flag on.
  EXPECT_TRUE(p.tSpace);
  EXPECT_TRUE(p.darkenOnly);
  // Text values run to the end of the line, so inner spaces belong to the key.
  EXPECT_STREQ(p.lCondProbKey, "cond tbl L");
  EXPECT_STREQ(p.sCondProbKey, "condProbTblS");
  EXPECT_EQ(p.exposureLimit, -0.5);
  EXPECT_STREQ(p.intermediateImageDir, "/tmp/x");
  // Keys the file leaves out keep the model's starting values.
  EXPECT_EQ(p.sscale, 0.0);
  EXPECT_EQ(p.percentFleshAdj, 1.0);
  EXPECT_EQ(p.exposureLimit, -0.5);
  EXPECT_EQ(p.bn, nullptr);
}

// Trailing blanks, tabs and the carriage return are cut from text values while inner spaces stay.
// A carriage return left on a table key would keep it from matching the table's name in the cache.
TEST_F(OrvFleshDPITest, TextsReadTheSameFromAFileSavedWithCrLf) {
  const OrvFleshDPI dpi(folderFile("flesh-srcType-metric-default-default.dpi",
                                   "lCondProbKey = cond tbl L\r\nsCondProbKey = condProbTblS  \r\n"
                                   "tCondProbKey = t\t\r\nintermediateImageDir = /tmp/x\r\n"));
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  const FleshParams &p = dpi.model.params;
  EXPECT_STREQ(p.lCondProbKey, "cond tbl L");
  EXPECT_STREQ(p.sCondProbKey, "condProbTblS");
  EXPECT_STREQ(p.tCondProbKey, "t");
  EXPECT_STREQ(p.intermediateImageDir, "/tmp/x");
}

// Three kinds of failure with separate codes: 302 for a value that cannot be read, 301 for a file
// that cannot be opened and 1 for a network that cannot be read.
TEST_F(OrvFleshDPITest, Refusals) {
  struct Case {
    const char *what;
    const char *text;
  };
  // The last two cases are proper numbers that overflow their fields: 40000 exceeds the 32767 of a
  // 16-bit short, and 3000000000 exceeds the 2147483647 of a 32-bit integer. They are refused, not
  // wrapped.
  const std::vector<Case> cases = {
      {"a flag that is no number", "tSpace = yes\n"},
      {"a short that is no number", "loff = x\n"},
      {"a short too large for its field", "loff = 40000\n"},
      {"a whole number too large for its field", "useAdvanced = 3000000000\n"},
  };
  for (const Case &c : cases) {
    const std::string path = folderFile("f.dpi", c.text);
    const OrvFleshDPI dpi(path);
    ASSERT_TRUE(dpi.getError() != orvNoError) << c.what;
    EXPECT_EQ(dpi.getError()->getCode(), 302u) << c.what;
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvFlesh::readAscii: Error reading Flesh DPI file '" + path + "'") << c.what;
  }
  const std::string missing = (dir / "none.dpi").string();
  const OrvFleshDPI absent(missing);
  ASSERT_TRUE(absent.getError() != orvNoError);
  EXPECT_EQ(absent.getError()->getCode(), 301u);
  EXPECT_EQ(messageOf(absent.getError()), "Function: OrvFleshDPI::readAscii: Can't open '" + missing + "'.");

  // The name stays inside the folder, so it passes the name check and fails only when the network
  // is read; hence code 1 and not 301.
  const OrvFleshDPI noNetwork(folderFile("g.dpi", "bayesianNetKey = absent.bn\n"));
  ASSERT_TRUE(noNetwork.getError() != orvNoError);
  EXPECT_EQ(noNetwork.getError()->getCode(), 1u);
  EXPECT_NE(messageOf(noNetwork.getError()).find("Error (2) reading BnTree '"), std::string::npos);
}

// The network and the 3-D table are read from the parameter folder only:
// a name that steps out, is rooted, names a drive, share or device, or
// passes a link out is refused before anything is opened, even when the
// file it points to exists and would read.
TEST_F(OrvFleshDPITest, NamesThatLeadOutOfTheFolderAreRefused) {
  // The folder has to exist before the link can be placed in it.
  std::filesystem::create_directories(dir / "dataPathItems/flesh/FleshDPI");
  // A readable network one level above the parameter folder, so a refusal cannot be put down to a
  // missing file.
  dir.write("dataPathItems/flesh/outside.bn", kNetwork);
  const std::string outside = dir.write("elsewhere/skin.bn", kNetwork).string();
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "dataPathItems/flesh/FleshDPI/link");
  // Both slash directions count as separators. In "sub/../../outside.bn" the first ".." only
  // cancels sub and the second one leaves the folder. Device names are caught in either case, with
  // an extension (con.bn) and below a subfolder (sub\COM1.txt).
  const std::string names[] = {"../outside.bn", "..\\outside.bn", "sub/../../outside.bn", "...\\outside.bn",
                               outside,         "\\\\server\\share\\skin.bn", "C:\\skin.bn", "C:skin.bn",
                               "NUL",           "con.bn",           "sub\\COM1.txt", "link/skin.bn"};
  for (const std::string &name : names) {
    for (const char *key : {"bayesianNetKey", "3dLutKey"}) {
      // Cleared so that a network already held under a key cannot answer in place of the name
      // check.
      OrvFleshRegistry::instance().clear();
      const OrvFleshDPI dpi(folderFile("f.dpi", std::string(key) + " = " + name + "\n"));
      ASSERT_TRUE(dpi.getError() != orvNoError) << key << " " << name;
      EXPECT_EQ(dpi.getError()->getCode(), 301u) << key << " " << name;
      EXPECT_NE(messageOf(dpi.getError()).find("Can't open '" + name + "': the name leads out of the folder '"),
                std::string::npos)
          << messageOf(dpi.getError());
    }
  }
  // The same network by a name inside the folder, and through a link that
  // stays inside it, reads.
  folderFile("nets/skin.bn", kNetwork);
  // Here the link's target lies inside the folder. What counts is where the name ends up, not
  // whether it passes a link.
  std::filesystem::create_directory_symlink(dir / "dataPathItems/flesh/FleshDPI/nets",
                                            dir / "dataPathItems/flesh/FleshDPI/inner");
  for (const char *name : {"nets/skin.bn", "nets\\skin.bn", "inner/skin.bn"}) {
    // All three names lead to the same file; clearing makes each one be read from disk afresh.
    OrvFleshRegistry::instance().clear();
    const OrvFleshDPI dpi(folderFile("g.dpi", std::string("bayesianNetKey = ") + name + "\n"));
    EXPECT_TRUE(dpi.getError() == orvNoError) << name << ": " << messageOf(dpi.getError());
    EXPECT_NE(dpi.model.params.bn, nullptr) << name;
  }
}

// The file is deleted between the two reads, so the second parameter file can succeed only through
// the registry, which keeps networks by key.
TEST_F(OrvFleshDPITest, ANetworkIsReadOncePerKey) {
  const std::string networkPath = folderFile("skin.bn", kNetwork);
  const OrvFleshDPI first(folderFile("a.dpi", "bayesianNetKey = skin.bn\n"));
  ASSERT_TRUE(first.getError() == orvNoError) << messageOf(first.getError());
  EXPECT_NE(first.model.params.bn, nullptr);
  std::filesystem::remove(networkPath);
  const OrvFleshDPI second(folderFile("b.dpi", "bayesianNetKey = skin.bn\n"));
  EXPECT_TRUE(second.getError() == orvNoError) << messageOf(second.getError());
  std::shared_ptr<const BnTree> network;
  bool found = false;
  // The return value reports errors and found reports the outcome: a key that is not registered
  // gives found = false with no error.
  ASSERT_TRUE(OrvFleshDPI::findBnTree(network, "skin.bn", found) == orvNoError);
  ASSERT_TRUE(found);
  EXPECT_EQ(network->getRoot()->name, "flesh");
  // Released, a holder keeps its network and the key is gone.
  OrvFleshRegistry::instance().clear();
  // The shared pointer keeps the tree alive after the registry has dropped its own reference.
  EXPECT_EQ(network->getRoot()->children.size(), 1u);
  ASSERT_TRUE(OrvFleshDPI::findBnTree(network, "skin.bn", found) == orvNoError);
  EXPECT_FALSE(found);
}

// The image has a fixed layout of 24984 bytes in which pointers are written as zero. Reading it
// back recovers the network by looking up its key in the registry.
TEST_F(OrvFleshDPITest, ByteImageCarriesNoAddresses) {
  folderFile("skin.bn", kNetwork);
  OrvFleshDPI dpi(folderFile("a.dpi", "bayesianNetKey = skin.bn\naxialProb = 0.4\nfleshNeutralAim = 1500\n"
                                      "writeIntermediateImages = 3\n"));
  ASSERT_TRUE(dpi.getError() == orvNoError) << messageOf(dpi.getError());
  // Set by hand so that the comparison of the dumps also covers the shifts and the results, not
  // just the parameters.
  dpi.model.totalShifts[1] = -4;
  dpi.model.results.fleshShift[2] = 7;
  ASSERT_EQ(dpi.byteSize(), 24984u);
  // Filled with 0xAA so that the zeros checked below must have been written by copyToBytes and
  // cannot be left over from the buffer.
  std::vector<unsigned char> bytes(dpi.byteSize(), 0xAA);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  // The pointer words (table values and the network) are zero.
  for (std::size_t offset : {56u, 60u, 64u, 100u})
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[offset + i], 0) << offset;
  OrvFleshDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  std::ostringstream original, restored;
  dpi.model.print(original);
  back.model.print(restored);
  // The dump includes "bn = NOT-NULL", so equal texts also prove that the network was found again.
  EXPECT_EQ(restored.str(), original.str());
  EXPECT_NE(original.str().find("bn = NOT-NULL\n"), std::string::npos);
  // The file gave 3; the flag is held as true and prints as 1.
  EXPECT_NE(original.str().find("writeIntermediateImages = 1\n"), std::string::npos);
  // Read in a process whose registry lacks the network: no address.
  OrvFleshRegistry::instance().clear();
  // back still points to the network from the first read. A second read without a registered
  // network must reset that pointer to null, and it does so without reporting an error.
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.model.params.bn, nullptr);
  EXPECT_EQ(messageOf(back.copyToBytes(nullptr)), "Function: OrvFleshDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(messageOf(back.initializeFromBytes(nullptr)), "Function: OrvFleshDPI::initializeFromBytes: pBytes parameter is NULL");
}

TEST_F(OrvFleshDPITest, PrintsTheModel) {
  // No file is read, so the dump shows the starting values that a parameter file keeps for the
  // keys it leaves out, such as useAdvanced 1, percentFleshAdj 1 and exposureLimit -101.
  OrvFleshDPI dpi;
  std::ostringstream out;
  dpi.print(out);
  const std::string text = out.str();
  // Whatever stands between this prefix and the first " :" is left unchecked.
  EXPECT_EQ(text.rfind("OrvFleshDPI ", 0), 0u);
  const std::string expected =
      " :\n OrvFleshParams:\nFleshParams:\nclipAmount = 0\nloff = 0\nsoff = 0\ntoff = 0\nlscale = 0\nsscale = 0\n"
      "tscale = 0\nlCondProb = NULL\nsCondProb = NULL\ntCondProb = NULL\nuseAdvanced = 1\ngrowThreshold = 0\n"
      "regionThreshold = 0.05\nstOnly = 1\ntSpace = 0\noneDTable = 0\nbn = NULL\n3dLlutKey = \nbeta = 0\n"
      "frontLitBeta = 0\nbackLitBeta = 0\nfleshPrefAdj = 0\nfleshNeutralAim = 0\nfleshCountThresh = 0\n"
      "percentFleshAdj = 1\nexposureLimit = -101\nintermediateImageDir = .\nwriteIntermediateImages = 0\n"
      "useSmallAnalysisImage = 0\ndarkenOnly = 0\nFleshResults:\n     weightedAverage = 0\n     sumOfWeights =    0\n"
      "     percentFlesh =      0\n     fleshAdj =        0\n     maxProb =         0\n     threshold =       0\n"
      "     fleshShift =      0 0 0 \n     totalShifts =      0 0 0 \n\n";
  // If the mark is missing, find returns npos and substr throws, so the test still fails. From the
  // mark on, the text must match to the last space.
  EXPECT_EQ(text.substr(text.find(" :\n")), expected);
}

}  // namespace orv_flesh_dpi_test
