// The debug-text capability: the file of the scene's source type,
// unsupported types, invalid bits, and the facade's results and print.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "OrvDttCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_dtt_capability_test {

class OrvDttTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvDttTest() : OrvSceneOfOrderFixture("dtt") {}
  // Puts the source type into the scene context, where the capability's constructor looks it up,
  // so it has to run before the object under test is built. An ASSERT in a void helper ends just
  // the helper: after a failure here the calling test carries on.
  void setSourceType(std::int32_t value) {
    OrvSceneContextPtr context;
    ASSERT_TRUE(frame->getSceneContext(context) == orvNoError);
    context->insert("sourceType", 4, &value, true);
  }
};

// Installs one table for negatives and one for positives, then builds the implementation anew for
// each source type, since the choice of table is made in the constructor. Types 1 and 11 share the
// negative table, 4 and 12 the positive one, while 6, 8 and 13 succeed with no entries and the
// unsupported flag set.
TEST_F(OrvDttTest, TheSourceTypeChoosesTheTable) {
  install("dtt-srcType-colorNegative.dpi", "BEGIN\npath = Neg\ncalculation = CNA_ON\nbit = 0\nEND\n");
  install("dtt-srcType-colorPositive.dpi", "BEGIN\npath = Pos\ncalculation = SRA_ON\nbit = 1\nEND\n");
  // The name in this file would be refused inside an entry, so initialize succeeding shows that it
  // was not read as a table.
  install("notes.txt", "BEGIN\nnot = a table\n");
  ASSERT_TRUE(OrvDttCapability::initialize() == orvNoError);
  const struct {
    std::int32_t sourceType;
    const char *path;
    bool unsupported;
  } cases[] = {{1, "Neg", false},  {11, "Neg", false}, {4, "Pos", false},  {12, "Pos", false},
               {6, nullptr, true}, {8, nullptr, true}, {13, nullptr, true}};
  for (const auto &c : cases) {
    setSourceType(c.sourceType);
    const OrvDttCapabilityImpl impl(frame);
    ASSERT_TRUE(impl.getError() == orvNoError) << c.sourceType << messageOf(impl.getError());
    EXPECT_EQ(impl.params.unsupportedSourceType, c.unsupported);
    ASSERT_EQ(impl.params.entries.size(), c.path == nullptr ? 0u : 1u);
    if (c.path != nullptr) EXPECT_EQ(impl.params.entries[0].pathName, c.path);
  }
  // A stored source type of 0 is reported like a missing one, with code 1. Type 5 gets code 8
  // because this test installs no table for it, which differs from the unsupported types that
  // raise no error.
  const struct {
    std::int32_t sourceType;
    std::uint32_t code;
    const char *message;
  } failures[] = {{0, 1, "Can't find 'sourceType' in scene context."}, {5, 8, "DTT dpi not found."}};
  for (const auto &f : failures) {
    setSourceType(f.sourceType);
    const OrvDttCapabilityImpl impl(frame);
    ASSERT_FALSE(impl.getError() == orvNoError);
    EXPECT_EQ(impl.getError()->getCode(), f.code);
    EXPECT_EQ(messageOf(impl.getError()),
              std::string("Function: OrvDttCapabilityImpl::OrvDttCapabilityImpl: ") + f.message);
  }
}

// The reader accepts an entry without a bit line and leaves bitNumber at -1, so initialize passes
// and the refusal comes when the implementation checks its parameters.
TEST_F(OrvDttTest, AnEntryWithoutABitIsInvalid) {
  install("dtt-srcType-archive.dpi", "BEGIN\npath = A\ncalculation = SRA_ON\nEND\n");
  ASSERT_TRUE(OrvDttCapability::initialize() == orvNoError);
  setSourceType(7);
  const OrvDttCapabilityImpl impl(frame);
  EXPECT_EQ(messageOf(impl.getError()),
            "Function: OrvDttCapabilityImpl::OrvDttCapabilityImpl: Parameters set are invalid.");
  // The refused entry stays in params, which lets the next check run checkParameters on the same
  // data and see the more exact message behind the constructor's general one.
  EXPECT_EQ(impl.params.entries.size(), 1u);
  EXPECT_EQ(messageOf(OrvDttCapabilityImpl::checkParameters(impl.params)),
            "Function: OrvDttCapabilityImpl::checkParameters: bitNumber is an invalid value.");
}

// Source type 6 has no table, so the facade can be acquired without installing or initializing
// anything.
TEST_F(OrvDttTest, TheFacadeKeepsTheResultsAndPrintsThem) {
  setSourceType(6);
  OrvDttCapabilityPtr facade;
  ASSERT_TRUE(OrvDttCapability::acquire(frame, "dtt", facade) == orvNoError);
  EXPECT_TRUE(facade->isAnalysisEnabled && facade->isExportEnabled);
  OrvDttResults results;
  results.dttResult = 'Z';
  ASSERT_TRUE(facade->setResults(results) == orvNoError);
  std::ostringstream dump;
  facade->print(dump);
  // The result text is empty, so the separator printed after the letter leaves a blank at the end
  // of the DttResult line.
  EXPECT_EQ(dump.str(),
            "#Begin OrvDttCapability Version = 01.01\nOrvDttParams:\n  UnsupportedSourceType 1\n\n"
            "OrvDttResults:\n  DttResult = Z \n\n#End OrvDttCapability\n");
  OrvCapabilityParameterPackPtr pack;
  // Exporting succeeds yet leaves the pack null, so a caller has to test the pack as well as the
  // error.
  EXPECT_TRUE(facade->exportPack(pack) == orvNoError);
  EXPECT_TRUE(pack.isNull());
}

TEST_F(OrvDttTest, TheShippedTablesInstallAndCheck) {
  // Copies the real parameter files beside the test's own install tree. The target folder must
  // already exist, because copy puts a file inside it under its own name just in that case.
  for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(KORVEL_ORVANE_PARAMETERS) / "dtt"))
    std::filesystem::copy(entry.path(), dir / "install" / "dataPathItems" / "dtt");
  const OrvErrorPtr error = OrvDttCapability::initialize();
  ASSERT_TRUE(error == orvNoError) << messageOf(error);
  for (const std::int32_t sourceType : {1, 3, 5, 7}) {
    setSourceType(sourceType);
    const OrvDttCapabilityImpl impl(frame);
    EXPECT_TRUE(impl.getError() == orvNoError) << sourceType;
    EXPECT_FALSE(impl.params.entries.empty());
  }
}

}  // namespace orv_dtt_capability_test
