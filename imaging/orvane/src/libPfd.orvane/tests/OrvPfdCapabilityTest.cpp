// The Pfd facade: installing its parameter files under their keys,
// choosing its record, keeping the tone table, exporting and printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCache.h"
#include "OrvPfdCapability.h"
#include "OrvPfdOperand.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_pfd_capability_test {

// Adds two shortcuts to the shared fixture, which supplies the frame, the cache and the install
// folder the tests work on. The tests write parameter files first and call initialize afterwards,
// since that call is what brings them into the cache.
class OrvPfdCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvPfdCapabilityTest() : OrvSceneOfOrderFixture("pfd") {}
  OrvPfdCapabilityPtr acquired() {
    OrvPfdCapabilityPtr capability;
    const OrvErrorPtr error = OrvPfdCapability::acquire(frame, "pfd", capability);
    // EXPECT is used because ASSERT can't be used in a function that returns a value; the text of
    // the error goes into the failure output.
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }
  // The nLevels of the file the cache holds under `key`, or -100.
  std::int32_t levelsUnder(const std::string &key) {
    OrvPfdDpi dpi;
    // Any lookup error gives -100, a value that none of the installed files holds, so a missing
    // key can't pass for a read record.
    return cache->getByKey(key, dpi) == orvNoError ? dpi.params.nLevels : -100;
  }
};

// A file name is cut down to start at "pfd-", while a key given inside the file is used whole, as
// "my-pfd-soft.dpi" shows. The names ending in ".dpi.bak" and ".DPI" hold a value the reader
// refuses, so initialize would fail if it picked them up.
TEST_F(OrvPfdCapabilityTest, FilesAreInstalledUnderTheirKeys) {
  install("orvane-pfd-default.dpi", "nLevels = 3\n");
  install("pfd-strong.dpi", "nLevels = 4\n");
  install("other.dpi", "key = my-pfd-soft.dpi\nnLevels = 5\n");
  install("notes.dpi.bak", "nLevels = x\n");
  install("upper.DPI", "nLevels = x\n");
  install("readme.txt", "nothing\n");
  ASSERT_EQ(OrvPfdCapability::initialize(), orvNoError);
  EXPECT_EQ(levelsUnder("pfd-default.dpi"), 3);
  EXPECT_EQ(levelsUnder("pfd-strong.dpi"), 4);
  EXPECT_EQ(levelsUnder("my-pfd-soft.dpi"), 5);
}

// Keeps the shipped file and the initial values in PfdParams in step: a change to one of them
// alone fails here.
TEST_F(OrvPfdCapabilityTest, TheShippedFileHoldsTheDefaults) {
  std::filesystem::copy_file(std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "pfd" / "pfd-default.dpi",
                             dir / "install" / "dataPathItems" / "pfd" / "pfd-default.dpi");
  ASSERT_EQ(OrvPfdCapability::initialize(), orvNoError);
  OrvPfdDpi installed;
  ASSERT_EQ(cache->getByKey("pfd-default.dpi", installed), orvNoError);
  EXPECT_EQ(installed.pfdKey, "pfd-default.dpi");
  std::ostringstream shipped;
  std::ostringstream defaults;
  // Comparing the printed forms covers the numeric fields. The key is not printed, which is why it
  // is checked on its own above.
  printPfdParams(shipped, installed.params);
  printPfdParams(defaults, PfdParams());
  EXPECT_EQ(shipped.str(), defaults.str());
}

// The bad name sorts between two good ones, so the test sees both sides of the stop: the first
// file is in the cache and the last is not. This counts on the scan going through the files in
// name order.
TEST_F(OrvPfdCapabilityTest, AFileWithoutThePrefixStopsTheScan) {
  install("a-pfd-first.dpi", "nLevels = 3\n");
  install("strong.dpi", "nLevels = 4\n");
  install("z-pfd-last.dpi", "nLevels = 5\n");
  const OrvErrorPtr error = OrvPfdCapability::initialize();
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  const std::string message = error->getMessage();
  EXPECT_NE(message.find("Couldn't find 'pfd-' prefix in DPI key 'strong.dpi'."), std::string::npos) << message;
  // Each level passes the error on as a new one holding the one below in
  // braces: the outermost names initialize, the innermost verifyKey.
  std::size_t at = 0;
  // The search for each level starts where the one before was found, so the order of nesting is
  // checked and not just the presence of the four names.
  for (const char *level : {"Function: OrvPfdCapability::initialize: { ", "Function: OrvPfdCapability::installDpi: { ",
                            "Function: OrvPfdCapability::generateKey: { ", "Function: OrvPfdCapability::verifyKey: "}) {
    const std::size_t found = message.find(level, at);
    ASSERT_NE(found, std::string::npos) << level << " in " << message;
    at = found;
  }
  // Four levels mean three wrappings, so the text ends in three closing braces, 6 characters with
  // their spaces.
  EXPECT_EQ(message.substr(message.size() - 6), " } } }") << message;
  EXPECT_EQ(levelsUnder("pfd-first.dpi"), 3) << "files before the failing one stay";
  EXPECT_EQ(levelsUnder("pfd-last.dpi"), -100);
}

// Goes through the failures one after another, and each step changes shared state for the next:
// first a file that can't be read, then no install folder name, then a name that leads nowhere,
// and at last no cache.
TEST_F(OrvPfdCapabilityTest, InstallErrors) {
  install("pfd-bad.dpi", "nLevels = x\n");
  const OrvErrorPtr unreadable = OrvPfdCapability::initialize();
  ASSERT_NE(unreadable, orvNoError);
  EXPECT_EQ(unreadable->getCode(), 301u);

  orvInstallFolder().clear();
  const OrvErrorPtr noInstall = OrvPfdCapability::initialize();
  ASSERT_NE(noInstall, orvNoError);
  EXPECT_EQ(messageOf(noInstall), "Function: OrvPfdCapabilty::initialize: Can't find install directory!");
  orvInstallFolder() = (dir / "install" / "missing").string();
  const OrvErrorPtr noFolder = OrvPfdCapability::initialize();
  ASSERT_NE(noFolder, orvNoError);
  EXPECT_EQ(messageOf(noFolder), "Function: OrvPfdCapabilty::initialize: Can't open install directory!");

  OrvPfdDpi dpi;
  orvEngineCache = nullptr;
  const OrvErrorPtr noCache = OrvPfdCapability::installDpi(dpi, "pfd-x.dpi", "f.dpi");
  // The cache is put back before the assertions, because a failing ASSERT leaves the test at once
  // and would otherwise leave the global pointer null.
  orvEngineCache = cache;
  ASSERT_NE(noCache, orvNoError);
  EXPECT_EQ(noCache->getCode(), 8u);
  EXPECT_EQ(messageOf(noCache), "Function: OrvPfdCapabilityImpl::installDpi: Orvane cache does not exist.");
  std::string key;
  // The part before "pfd-" is dropped, and a further dot inside the name is kept.
  EXPECT_EQ(OrvPfdCapability::generateKey("x-pfd-a.b.dpi", key), orvNoError);
  EXPECT_EQ(key, "pfd-a.b.dpi");
}

// Checks the order of choice: a record handed to the constructor wins over the installed default
// file, and that file wins over the built-in values.
TEST_F(OrvPfdCapabilityTest, TheRecordComesFromTheDefaultFileOrTheDefaults) {
  const OrvPfdCapabilityPtr plain = acquired();
  ASSERT_TRUE(plain);
  PfdParams record;
  // A value that is neither the default nor in a file shows that getParams really overwrites the
  // record.
  record.nLevels = -9;
  ASSERT_EQ(plain->getParams(record), orvNoError);
  EXPECT_EQ(record.nLevels, 8);

  install("orvane-pfd-default.dpi", "nLevels = 3\ncontrolSignalGain = 2\n");
  ASSERT_EQ(OrvPfdCapability::initialize(), orvNoError);
  // The name given here matches no file, yet the default file's record is found, so the name does
  // not choose the record.
  OrvPfdCapability fromFile(frame, "any name");
  ASSERT_EQ(fromFile.getError(), orvNoError);
  ASSERT_EQ(fromFile.getParams(record), orvNoError);
  EXPECT_EQ(record.nLevels, 3);
  EXPECT_EQ(record.controlSignalGain, 2.0);

  PfdParams given;
  given.nLevels = 2;
  // The default file with 3 levels is still in the cache here, so a result of 2 can only come from
  // the given record.
  OrvPfdCapability withRecord(frame, "pfd", &given);
  ASSERT_EQ(withRecord.getParams(record), orvNoError);
  EXPECT_EQ(record.nLevels, 2);

  // Only the constructor runs without a cache; its failure is kept in the object and read through
  // getError after the cache is back.
  orvEngineCache = nullptr;
  OrvPfdCapability noCache(frame, "pfd");
  orvEngineCache = cache;
  EXPECT_EQ(messageOf(noCache.getError()),
            "Function: OrvPfdCapabilityImpl::OrvPfdCapabilityImpl: Orvane cache does not exist.");
}

// Follows one capability through its states: no table, a table, a null table and a refused size.
// Exporting works only while a table is held.
TEST_F(OrvPfdCapabilityTest, AnalyzeKeepsTheTableAndExportPacksIt) {
  const OrvPfdCapabilityPtr capability = acquired();
  OrvCapabilityParameterPackPtr pack;
  EXPECT_EQ(messageOf(capability->exportPack(pack)),
            "Function: OrvPfdCapabilityImpl::export: Pfd analysis has not been performed.");
  std::vector<std::int16_t> table(4096);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int16_t>(4095 - i);
  ASSERT_EQ(capability->analyze(frame, 4096, table.data()), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  // Changes the caller's array after the analysis; entry 0 was 4095 and must still read so in the
  // results.
  table[0] = 1;
  OrvPfdResults results;
  ASSERT_EQ(capability->getResults(results), orvNoError);
  ASSERT_EQ(results.lutSize, 4096);
  EXPECT_EQ(results.paToneLut[0], 4095) << "the capability keeps its own copy";

  ASSERT_EQ(capability->exportPack(pack), orvNoError);
  EXPECT_EQ(pack->getName(), "Pfd");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(0, operand), orvNoError);
  auto &pfd = static_cast<OrvPfdOperand &>(*operand);
  EXPECT_EQ(pfd.getType(), 821);
  EXPECT_EQ(pfd.table.lutSize, 4096);
  EXPECT_EQ(std::vector<std::int16_t>(results.paToneLut, results.paToneLut + 4096), pfd.table.toneLut);

  // A null table is not an error, even with a size of 4096: it drops the table held so far and the
  // size becomes 0.
  ASSERT_EQ(capability->analyze(frame, 4096, nullptr), orvNoError);
  ASSERT_EQ(capability->getResults(results), orvNoError);
  EXPECT_EQ(results.lutSize, 0);
  EXPECT_EQ(results.paToneLut, nullptr);
  EXPECT_EQ(messageOf(capability->exportPack(pack)),
            "Function: OrvPfdCapabilityImpl::export: Pfd analysis has not been performed.");
  // The pack still held the earlier export, so the failing call must have emptied it.
  EXPECT_FALSE(pack);

  // A negative size is refused even though the table pointer is good, and the analysis then counts
  // as not done.
  const OrvErrorPtr negative = capability->analyze(frame, -5, table.data());
  ASSERT_NE(negative, orvNoError);
  EXPECT_EQ(negative->getCode(), 202u);
  EXPECT_FALSE(capability->isAnalysisComplete);
}

TEST_F(OrvPfdCapabilityTest, FreeingTheToneTable) {
  OrvPfdCapabilityImpl impl(frame, "pfd", nullptr);
  ASSERT_EQ(impl.getError(), orvNoError);
  // Sets a size without a table by hand, a state that analyze does not produce here, to reach the
  // branch of freeMemory that has no table to free.
  impl.lutSize = 7;
  impl.freeMemory();
  EXPECT_EQ(impl.lutSize, 0) << "no table: only the size is cleared";
  EXPECT_TRUE(impl.paToneLut.empty());

  const std::int16_t table[3] = {1, 2, 3};
  ASSERT_EQ(impl.analyze(frame, 3, table), orvNoError);
  ASSERT_EQ(impl.lutSize, 3);
  // The second round frees what is already freed, which must change nothing.
  for (int call = 0; call < 2; ++call) {
    impl.freeMemory();
    EXPECT_EQ(impl.lutSize, 0) << call;
    EXPECT_TRUE(impl.paToneLut.empty()) << call;
    // Clearing a vector usually keeps its capacity, so a capacity of 0 shows that more than a
    // clear was done.
    EXPECT_EQ(impl.paToneLut.capacity(), 0u) << "the storage itself is let go";
  }
  OrvPfdResults results;
  ASSERT_EQ(impl.getResults(results), orvNoError);
  EXPECT_EQ(results.paToneLut, nullptr);
}

// The expected text takes the record from printPfdParams, so a new default value does not break
// this test; only the frame around it and the table are spelled out.
TEST_F(OrvPfdCapabilityTest, Printout) {
  const OrvPfdCapabilityPtr capability = acquired();
  std::ostringstream record;
  printPfdParams(record, PfdParams());
  std::ostringstream empty;
  capability->print(empty);
  EXPECT_EQ(empty.str(), "#Begin OrvPfdCapabilityVersion = 03.01\n" + record.str() +
                             "OrvPfdResults:\n  lutSize = 0\n  paToneLut = NULL\n#End OrvPfdCapability\n");
  // Nine values fill one row of eight and start a second. Each is six characters wide, and a row
  // ends in a space, the short last one too.
  const std::int16_t table[] = {1, -2, 3, 4, 5, 6, 7, 8, 900};
  ASSERT_EQ(capability->analyze(frame, 9, table), orvNoError);
  std::ostringstream full;
  capability->print(full);
  EXPECT_EQ(full.str(), "#Begin OrvPfdCapabilityVersion = 03.01\n" + record.str() +
                            "OrvPfdResults:\n  lutSize = 9\n  paToneLut = \n"
                            "     1    -2     3     4     5     6     7     8 \n"
                            "   900 \n#End OrvPfdCapability\n");
}

}  // namespace orv_pfd_capability_test
