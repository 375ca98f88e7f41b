// The Shasta graph node: its 123 attributes from the two records, their
// text forms, the records read back, and the set-up's type checks.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ImaError.h"
#include "ImaMemorySourceOperation.h"
#include "ImaShastaOperationBase.h"
#include "getAttributeValue.h"

namespace ima_shasta_operation_base_test {

// The base made concrete for the tests (the 16-bit operation adds only the
// kernel).
class Node : public ImaShastaOperationBase {
 public:
  using ImaShastaOperationBase::ImaShastaOperationBase;
  // Copies through the copy constructor, so the clone has this node's attributes.
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new Node(*this)); }
};

// A bare operation: the attributes every operation has.
class Bare : public ImaOperation {
 public:
  // Serves as the yardstick for the attribute count: whatever it holds comes from ImaOperation
  // itself. Its clone() returns a null pointer, so it must not be put where a copy is taken.
  Bare() : ImaOperation("in", "out") {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(); }
};

// The name must belong to an existing attribute: an unknown one gives a null pointer, as the
// default test shows for "params.key", and the result is used here unchecked.
std::string written(const ImaTransform &node, const char *name) {
  std::ostringstream stream;
  node.findAttribute(name)->writeValue(stream);
  return stream.str();
}

// Sets an attribute through its text form, the way a stored graph would, so the tests can feed it
// badly formed text as well. The same rule on the name holds as for written().
void read(ImaTransform &node, const char *name, const std::string &text) {
  std::istringstream stream(text);
  node.findAttribute(name)->readValue(stream);
}

// Makes a 2 x 2 source of three interleaved bands. Only the vector's pointer is handed over, so
// the vector has to outlive whatever reads through it, and it must be large enough for the chosen
// type.
DroskSmartPtr<ImaMemorySourceOperation> sourceOf(std::vector<std::uint8_t> &memory, std::int32_t type) {
  return DroskSmartPtr<ImaMemorySourceOperation>(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 2, 2, 3, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
}

}  // namespace ima_shasta_operation_base_test

using namespace ima_shasta_operation_base_test;

TEST(ImaShastaOperationBase, DefaultsInAllAttributes) {
  // Null records and null debug texts are allowed and stand for the defaults, which the value
  // checks below spell out.
  const Node node(DroskSmartPtr<ImaTransform>(), nullptr, nullptr, nullptr, nullptr, 0);
  const Bare bare;
  // Subtracting the bare operation's count keeps the test independent of how many attributes the
  // base class adds. A new field in either record changes the 123 and moves the offsets below.
  ASSERT_EQ(node.getAttributeCount() - bare.getAttributeCount(), 123u);
  const std::size_t first = bare.getAttributeCount();
  // The offsets pin the borders between the groups: the tone parameters fill 0 to 63, the pedestal
  // settings 64 to 71, the results start at 72, their tables at 114, and debugLevel comes last at
  // 122.
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first)), "params.metricGray");
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first + 63)), "params.highlightDeltaGain");
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first + 64)), "params.pfdParams.m_nLevels");
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first + 72)), "results.neutralBalance");
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first + 113)), "results.bAtaOn");
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first + 114)), "results.toneLut");
  EXPECT_EQ(node.getAttributeName(node.getAttributeByIndex(first + 122)), "debugLevel");
  EXPECT_EQ(getAttributeValue<int>(&node, "params.metricGray"), 1550);
  EXPECT_EQ(getAttributeValue<bool>(&node, "params.bUseWhitePtCompression"), true);
  EXPECT_EQ(getAttributeValue<double>(&node, "params.highlightExpSatFactor"), 0.65);
  EXPECT_EQ(getAttributeValue<int>(&node, "results.neutralBalance"), -1);
  EXPECT_TRUE(getAttributeValue<std::vector<int>>(&node, "results.toneLut").empty());
  EXPECT_TRUE(getAttributeValue<std::vector<double>>(&node, "results.ataLut").empty());
  EXPECT_EQ(node.getDebugDir(), "");
  EXPECT_EQ(node.getDebugLevel(), 0);
  // The key and the averaged histogram have no attribute, so a node cannot carry them.
  EXPECT_EQ(node.findAttribute("params.key").get(), nullptr);
  EXPECT_EQ(node.findAttribute("results.avgHistogram").get(), nullptr);
  // An attribute of another type is the graph core's error 3.
  EXPECT_THROW(getAttributeValue<double>(&node, "params.metricGray"), ImaError);
}

TEST(ImaShastaOperationBase, RecordsComeBackFromTheAttributes) {
  ShastaParams params;
  // The key and the histogram are filled on purpose, so that finding them empty later shows they
  // were dropped and not merely never set.
  params.key = "not carried";
  params.white = 2000;
  params.txtAmpLimit = 3.25;
  params.bUseWhitePtCompression = false;
  // Both a table and a plain number of the nested pedestal record are changed, since these travel
  // under their own "params.pfdParams." names.
  params.pfd.gradientThresholdVec = {5, 6};
  params.pfd.controlSignalGain = 1.5;
  ShastaResults results;
  results.shadowIn = 700;
  results.bFilterOn = true;
  results.toneLut = {1, 2, 3};
  results.astLut = {0.5};
  results.avgHistogram = {9};
  Node node(DroskSmartPtr<ImaTransform>(), &params, &results, "dumps", "shasta", 2);
  const ShastaParams p = node.getParams();
  EXPECT_EQ(p.key, "");
  EXPECT_EQ(p.white, 2000);
  EXPECT_EQ(p.txtAmpLimit, 3.25);
  EXPECT_FALSE(p.bUseWhitePtCompression);
  EXPECT_EQ(p.pfd.gradientThresholdVec, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(p.pfd.controlSignalGain, 1.5);
  const ShastaResults r = node.getResults();
  EXPECT_EQ(r.shadowIn, 700);
  EXPECT_TRUE(r.bFilterOn);
  EXPECT_EQ(r.toneLut, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(r.astLut, (std::vector<double>{0.5}));
  EXPECT_TRUE(r.avgHistogram.empty());
  EXPECT_EQ(node.getDebugDir(), "dumps");
  EXPECT_EQ(node.getDebugName(), "shasta");
  EXPECT_EQ(node.getDebugLevel(), 2);
  // A caller's change reaches the records.
  read(node, "params.white", "2100");
  // The new value shows that getParams() builds its record from the attributes at the time of the
  // call, not from the record given to the constructor.
  EXPECT_EQ(node.getParams().white, 2100);
}

// Tables are written in brackets with commas and no spaces, texts in double quotes.
TEST(ImaShastaOperationBase, TextFormsOfTablesAndTexts) {
  ShastaResults results;
  results.toneLut = {1, 2, 3};
  Node node(DroskSmartPtr<ImaTransform>(), nullptr, &results, "a", nullptr, 0);
  EXPECT_EQ(written(node, "results.toneLut"), "[1,2,3]");
  EXPECT_EQ(written(node, "results.ataLut"), "[]");
  EXPECT_EQ(written(node, "debugDir"), "\"a\"");
  struct Case {
    const char *text;
    std::vector<int> table;
  };
  // The cases run in order on one node. The first lacks its opening bracket and must empty the {1,
  // 2, 3} set above, not keep it; the third shows that leading blanks are skipped.
  for (const Case &c : {Case{"5,6]", {}}, Case{"[]", {}}, Case{" [7]", {7}}, Case{"[4,5,6]", {4, 5, 6}}}) {
    read(node, "results.toneLut", c.text);
    EXPECT_EQ(node.getResults().toneLut, std::vector<std::int32_t>(c.table.begin(), c.table.end())) << c.text;
  }
  // The quotes let a text hold a blank; reading must skip the blank before them and strip them
  // again.
  read(node, "debugName", " \"two words\"");
  EXPECT_EQ(node.getDebugName(), "two words");
}

// The graph's text form carries the whole tone scale: every attribute
// written by one node reads back into another.
TEST(ImaShastaOperationBase, GraphTextRoundTrip) {
  ShastaParams params;
  params.metricGray = 1500;
  params.shadowExpScale = 0.25;
  params.bUseWhitePtCompression = false;
  // Three entries and non-default numbers make a lost attribute visible, because the target starts
  // from the defaults.
  params.pfd.gradientThresholdVec = {80, 70, 60};
  params.pfd.pedestalSigma = 1.5;
  ShastaResults results;
  results.neutralBalance = 1400;
  results.highlightDelta = -12.5;
  results.bAstOn = true;
  results.toneLut = {0, 10, 4095};
  results.slopeLut = {0.5, 1.25};
  const Node source(DroskSmartPtr<ImaTransform>(), &params, &results, "dumps", "shasta name", 3);
  Node target(DroskSmartPtr<ImaTransform>(), nullptr, nullptr, nullptr, nullptr, 0);
  ImaSaveTransformVector list;
  std::stringstream text;
  // The opening brace is written by hand, ahead of what saveAttributes() adds to the same stream.
  text << "{\n";
  // saveAttributes() is not const, hence the cast on the const source. A failed save stops the
  // test before the target reads the stream.
  ASSERT_TRUE(const_cast<Node &>(source).saveAttributes(list, text, 0));
  target.restoreAttributes(list, text);
  std::ostringstream sourceRecords;
  std::ostringstream targetRecords;
  // The switch is shared by the whole process, so its old value is kept and put back once both
  // nodes have been printed; otherwise later tests would print in another form.
  const bool detailed = ShastaResults::detailedDump.load();
  ShastaResults::detailedDump = true;
  sourceRecords << source.getParams() << source.getResults();
  targetRecords << target.getParams() << target.getResults();
  ShastaResults::detailedDump = detailed;
  EXPECT_EQ(targetRecords.str(), sourceRecords.str());
  // These direct checks cover what the comparison of printed records cannot: the table's real
  // contents and the three debug attributes, which are in neither record.
  EXPECT_EQ(target.getResults().toneLut, (std::vector<std::int32_t>{0, 10, 4095}));
  EXPECT_EQ(target.getDebugDir(), "dumps");
  EXPECT_EQ(target.getDebugName(), "shasta name");
  EXPECT_EQ(target.getDebugLevel(), 3);
}

TEST(ImaShastaOperationBase, SetUpWantsSigned16BitData) {
  // Room for 2 x 2 pixels, 3 bands and 2 bytes a sample, 24 bytes in all. The byte source needs
  // only the first 12, so both sources can share the memory.
  std::vector<std::uint8_t> memory(2 * 2 * 3 * 2);
  const DroskSmartPtr<ImaTransform> bytes = sourceOf(memory, ImaDataType::UnsignedChar);
  DroskSmartPtr<Node> wrong(new Node(bytes, nullptr, nullptr, nullptr, nullptr, 0));
  // A wrong input type does not throw from the constructor; it leaves the node with a bad status,
  // and the error is fetched from there.
  EXPECT_FALSE(wrong->isStatusGood());
  DroskError error;
  wrong->getStatusError(error);
  EXPECT_EQ(error.getCode(), 600u);
  const std::string message = error.getMessage();
  // The message is matched in pieces, so the text between "in " and the class name stays free.
  EXPECT_NE(message.find("Input data type (unsigned char) does not match the supported data types {short} in "),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("(ImaShastaOperationBase)."), std::string::npos) << message;

  const DroskSmartPtr<ImaTransform> shorts = sourceOf(memory, ImaDataType::Short);
  // The good case uses a folder of two parts: a separator inside the folder is fine as long as the
  // path stays below the root.
  DroskSmartPtr<Node> right(new Node(shorts, nullptr, nullptr, "dumps/order001", nullptr, 0));
  EXPECT_TRUE(right->isStatusGood());
  // Both slash styles are tried. "a\..\..\b" goes down one level and up two, so it ends above the
  // root although it starts inside; "dumps\con.txt" shows that a device name counts in a subfolder
  // and with an extension too.
  for (const char *outside :
       {"../elsewhere", "/tmp", "C:\\dumps", "a\\..\\..\\b", "\\\\server\\dumps", "NUL", "dumps\\con.txt"}) {
    DroskSmartPtr<Node> climbing(new Node(shorts, nullptr, nullptr, outside, nullptr, 0));
    EXPECT_FALSE(climbing->isStatusGood()) << outside;
    climbing->getStatusError(error);
    EXPECT_EQ(error.getCode(), 600u);
    EXPECT_NE(std::string(error.getMessage()).find("must stay under the debug root"), std::string::npos);
  }
  // The name goes before each dump's file name, so it may not lead out either.
  DroskSmartPtr<Node> named(new Node(shorts, nullptr, nullptr, "dumps", "frame-1", 0));
  EXPECT_TRUE(named->isStatusGood());
  // "a/b" would stay below the root but is refused all the same, because a name must be a single
  // part. The others climb, consist of dots alone, name a device, or hold a colon or a tab.
  for (const char *outside : {"..\\..\\x", "../x", "a/b", "...", "NUL", "x:y", "a\tb"}) {
    DroskSmartPtr<Node> climbing(new Node(shorts, nullptr, nullptr, "dumps", outside, 0));
    EXPECT_FALSE(climbing->isStatusGood()) << outside;
    climbing->getStatusError(error);
    EXPECT_EQ(error.getCode(), 600u);
    // Quoting the name in the expected text tells this error from the folder's, which has the same
    // code 600 and the same ending.
    EXPECT_NE(std::string(error.getMessage()).find("Debug name '" + std::string(outside) + "' must stay under the debug root"),
              std::string::npos)
        << error.getMessage();
  }
}
