// The tone helper's parameter file: its keys, the decision trees it names
// and their checks, its byte image and its printout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "OrvToneHelperDpi.h"
#include "names_leading_out.h"
#include "temp_dir.h"

namespace orv_tone_helper_dpi_test {

using korvel::testing::TempDir;

// The engine's form of a path: backslashes.
std::string enginePath(const std::filesystem::path &path) {
  std::string text = path.string();
  // The folder that tree names are resolved against is found by its backslashes, so a path left
  // with forward slashes could not load its trees; TreesNeedTheFileFolder relies on that.
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// A null error becomes an empty string, so assertions can stream the message whether or not a call
// failed.
std::string messageOf(const OrvErrorPtr &error) { return error.isNull() ? std::string() : error->getMessage(); }

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// After the comment line comes the node count, then one line per node: number, metric name,
// threshold, two gotos and result. Node 0 tests LUM_AVERAGE against 1500 and leads to nodes 1 and
// 2, which end with results 1 and 3. Terminal nodes carry -1 in both gotos, and the inner node has
// -1 as its result.
const char *const kTree =
    "# the tone tree\n"
    "3\n"
    "0 LUM_AVERAGE 1500.0 1 2 -1\n"
    "1 TERMINAL 0 -1 -1 1\n"
    "2 TERMINAL 0 -1 -1 3\n";

// Reads one file that sets every parameter away from its default, so a key that was silently
// skipped would show up as a default value.
TEST(OrvToneHelperDpi, ReadsEveryKeyAndItsTrees) {
  TempDir dir;
  dir.write("tone/lum.tree", kTree);
  // The count says 3 but just nodes 0 and 1 are listed, although node 0 has a goto to node 2; the
  // reader has to fill that slot itself.
  dir.write("tone/dei.tree", "3\n0 EXPOSURE 0.5 1 2 -1\n1 TERMINAL 0 -1 -1 7\n");
  // Key names are matched without regard to case: this file mixes cases while the tests below use
  // lower case. The version keeps its inner space, and the unknown last key is passed over without
  // an error.
  const auto path = dir.write("tone/th.dpi",
                              "Key = tonehelper-default\n"
                              "version = 04.00 beta\n"
                              "maxValue = 3000\n"
                              "thresholdMultiplier = 1.25\n"
                              "thresholdReductionFactor = 0.75\n"
                              "minEdgeThreshold = 6\n"
                              "minEdgeRatio = 0.2\n"
                              "smoothingSizeFactor = 3\n"
                              "smoothingSigma = 12.5\n"
                              "lowToneRange = 500 999\n"
                              "midLowToneRange = 1000 1499\n"
                              "midHighToneRange = 1500 1999\n"
                              "highToneRange = 2000 2999\n"
                              "decisionTree = lum.tree\n"
                              "decisionTreeDei = dei.tree\n"
                              "somethingElse = 4\n");
  // This constructor reads the file at once and keeps the outcome for getError, so the error is
  // checked before any parameter is looked at.
  OrvToneHelperDpi dpi(enginePath(path));
  ASSERT_TRUE(dpi.getError().isNull()) << messageOf(dpi.getError());
  const OrvToneHelperParams &p = dpi.params;
  EXPECT_EQ(p.key, "tonehelper-default");
  EXPECT_EQ(p.version, "04.00 beta");
  EXPECT_EQ(p.maxValue, 3000);
  EXPECT_EQ(p.thresholdMultiplier, 1.25f);
  EXPECT_EQ(p.thresholdReductionFactor, 0.75f);
  EXPECT_EQ(p.minEdgeThreshold, 6);
  // Exact comparison works because the text 0.2 must become the same nearest float as the literal.
  EXPECT_EQ(p.minEdgeRatio, 0.2f);
  EXPECT_EQ(p.smoothingSizeFactor, 3.0f);
  EXPECT_EQ(p.smoothingSigma, 12.5f);
  EXPECT_EQ(p.lowToneRange.from, 500);
  EXPECT_EQ(p.highToneRange.to, 2999);
  ASSERT_EQ(p.nDecisionTreeNodes(), 3);
  // The metric name is stored as a number: LUM_AVERAGE becomes 11.
  EXPECT_EQ(p.DecisionTree.nodes[0].metric, 11);
  EXPECT_EQ(p.DecisionTree.nodes[0].threshold, 1500.0f);
  EXPECT_EQ(p.DecisionTree.nodes[2].value, 3);
  ASSERT_EQ(p.nDecisionTreeNodesDei(), 3);
  // The node the file leaves out is a TERMINAL node with result -1.
  EXPECT_EQ(p.DeiDecisionTree.nodes[2].metric, OrvDecisionNode::kTerminal);
  EXPECT_EQ(p.DeiDecisionTree.nodes[2].value, -1);
}

TEST(OrvToneHelperDpi, BadLinesSayWhereAndKeepTheLinesBefore) {
  TempDir dir;
  // Node 0 has a goto to node 5, outside a tree of three nodes.
  dir.write("trees/bad.tree", "3\n0 LUM_AVERAGE 1500.0 2 5 -1\n");
  // Unlike parameter keys, metric names are case sensitive, so this otherwise well-formed node
  // fails.
  dir.write("trees/lower.tree", "3\n0 lum_average 1500.0 1 2 -1\n");
  dir.write("trees/zero.tree", "0\n");
  // Both gotos of node 0 are in range, but the terminal node 1 has a goto of 0, which the tree
  // check refuses.
  dir.write("trees/loop.tree", "2\n0 LUM_AVERAGE 1 1 1 -1\n1 TERMINAL 0 -1 0 2\n");
  struct Case {
    const char *line;
    const char *text;
  };
  // Values and tree files that cannot be read report the line number, while the empty tree, the
  // bad terminal node and the empty value are recognised by more specific texts.
  const Case cases[] = {
      {"maxvalue = many", "Error on line 3."},
      {"lowtonerange = 500", "Error on line 3."},
      {"minedgeratio = none", "Error on line 3."},
      {"decisiontree = bad.tree", "Error on line 3."},
      {"decisiontree = lower.tree", "Error on line 3."},
      {"decisiontree = missing.tree", "Error on line 3."},
      {"decisiontree = zero.tree", "A NULL decision tree is invalid."},
      {"decisiontreedei = loop.tree", "In node number 1, the TERMINAL node gotos are not -1."},
      {"smoothingsigma =", "OrvToneHelperParameterReader::scanVectorParameter shouldn't be called!"},
  };
  for (const Case &c : cases) {
    const auto path = dir.write("trees/p.dpi", std::string("# first\nmaxvalue = 2000\n") + c.line + "\nkey = late\n");
    OrvToneHelperDpi dpi;
    const OrvErrorPtr error = dpi.readAscii(enginePath(path));
    ASSERT_FALSE(error.isNull()) << c.line;
    EXPECT_EQ(error->getCode(), 301u) << c.line;
    EXPECT_TRUE(holds(messageOf(error), "Function: OrvToneHelperDPI::readAscii: Error reading '" + enginePath(path) +
                                            "', "))
        << messageOf(error);
    EXPECT_TRUE(holds(messageOf(error), c.text)) << c.line << ": " << messageOf(error);
    EXPECT_EQ(dpi.params.maxValue, 2000) << c.line;  // written before the failing line
    EXPECT_EQ(dpi.params.key, "") << c.line;         // not read after it
  }
}

// Tree names are resolved against the parameter file's folder, which must be recognisable in the
// path given to readAscii.
TEST(OrvToneHelperDpi, TreesNeedTheFileFolder) {
  TempDir dir;
  dir.write("lum.tree", kTree);
  // The same file named without a backslash has no folder for its trees.
  const auto path = dir.write("p.dpi", "decisiontree = lum.tree\n");
  OrvToneHelperDpi dpi;
  const OrvErrorPtr error = dpi.readAscii(path.string());
  ASSERT_FALSE(error.isNull());
  EXPECT_TRUE(holds(messageOf(error), "Error on line 1.")) << messageOf(error);
  // The object that just failed is used again: a new read returns its own result, and the earlier
  // error does not stick to it.
  EXPECT_TRUE(dpi.readAscii(enginePath(path)).isNull());
  EXPECT_EQ(dpi.params.nDecisionTreeNodes(), 3);
}

// A parameter file is outside input: a tree name that climbs out of its
// folder, is rooted or names a device is not read, even where a good tree
// lies at the place it names.
TEST(OrvToneHelperDpi, TreesOutsideTheFileFolderAreRefused) {
  TempDir dir;
  dir.write("outside.tree", kTree);
  dir.write("tone/sub/inside.tree", kTree);
  const std::string outside = enginePath(dir / "outside.tree");
  // The absolute path and the bare file name are both passed in, so the names to be refused can be
  // built around a tree that really exists.
  for (const std::string &name : korvel::testing::namesLeadingOut(outside, "outside.tree")) {
    const auto path = dir.write("tone/p.dpi", "decisiontree = " + name + "\n");
    OrvToneHelperDpi dpi;
    const OrvErrorPtr error = dpi.readAscii(enginePath(path));
    ASSERT_FALSE(error.isNull()) << name;
    EXPECT_EQ(error->getCode(), 301u) << name;
    EXPECT_TRUE(holds(messageOf(error), "Error on line 1.")) << name << ": " << messageOf(error);
    // A refused name must leave the tree empty, with no nodes taken from the outside file.
    EXPECT_EQ(dpi.params.nDecisionTreeNodes(), 0) << name;
  }
  // A folder below the file's is inside it.
  OrvToneHelperDpi inside;
  const OrvErrorPtr error = inside.readAscii(enginePath(dir.write("tone/p.dpi", "decisiontree = sub\\inside.tree\n")));
  EXPECT_TRUE(error.isNull()) << messageOf(error);
  EXPECT_EQ(inside.params.nDecisionTreeNodes(), 3);
}

// A file that cannot be opened gives the same code, 301, as a bad line, but its message has no
// line number.
TEST(OrvToneHelperDpi, AMissingFileCannotBeOpened) {
  TempDir dir;
  const std::string path = enginePath(dir / "none.dpi");
  OrvToneHelperDpi dpi(path);
  ASSERT_FALSE(dpi.getError().isNull());
  EXPECT_EQ(dpi.getError()->getCode(), 301u);
  EXPECT_TRUE(holds(messageOf(dpi.getError()), "Function: OrvToneHelperDPI::readAscii: Can't open '" + path + "'."));
  // Copying the object shares the error object instead of cloning it, hence the comparison of raw
  // pointers.
  OrvToneHelperDpi copy(dpi);
  EXPECT_EQ(copy.getError().get(), dpi.getError().get());
}

// Builds a tree from nodes written as metric, threshold, two gotos and result. Nothing is checked
// here, so a test can also make trees that verifyDecisionTree would refuse.
OrvDecisionTree treeOf(std::initializer_list<OrvDecisionNode> nodes) {
  OrvDecisionTree tree;
  tree.nodes = nodes;
  return tree;
}

// Pins the layout at its smallest: 50 fixed bytes plus the characters of both texts. With the key
// "th" and an empty version that is 52, and the numbers start at offset 4, after the texts and two
// more bytes.
TEST(OrvToneHelperDpi, ByteImageWithoutTrees) {
  OrvToneHelperDpi dpi;
  dpi.params.key = "th";
  EXPECT_EQ(dpi.byteSize(), 50u + 2u);
  // Four guard bytes follow the image; the first must still be 0xCD after the copy, which catches
  // a write past byteSize.
  std::vector<unsigned char> bytes(dpi.byteSize() + 4, 0xCD);
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  EXPECT_EQ(bytes[dpi.byteSize()], 0xCD);
  // The fields are packed without padding, so floats lie at offsets such as 6 and 10. Copying the
  // bytes out avoids a misaligned read; the second argument just selects the type.
  const auto at = [&](std::size_t offset, auto value) {
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  EXPECT_EQ(at(4, std::int16_t()), 4095);
  EXPECT_EQ(at(6, float()), 1.5f);
  EXPECT_EQ(at(10, float()), 0.949f);
  EXPECT_EQ(at(14, std::int16_t()), 4);
  EXPECT_EQ(at(16, float()), 0.1f);
  EXPECT_EQ(at(20, float()), 4.0f);
  EXPECT_EQ(at(24, float()), 10.0f);
  // The four tone ranges are eight 16-bit values from offset 28 to 42, checked here by their first
  // and last. The two node counts follow at 44 and 48.
  EXPECT_EQ(at(28, std::int16_t()), 600);
  EXPECT_EQ(at(42, std::int16_t()), 2449);
  EXPECT_EQ(at(44, std::int32_t()), 0);
  EXPECT_EQ(at(48, std::int32_t()), 0);
}

// Writes a record with both trees and reads it into an object that already holds other data.
TEST(OrvToneHelperDpi, ByteImageRoundTrip) {
  OrvToneHelperDpi dpi;
  dpi.params.key = "key";
  dpi.params.version = "v2";
  dpi.params.smoothingSigma = 20.5f;
  dpi.params.midHighToneRange = {1, 2};
  dpi.params.DecisionTree = treeOf({{11, 1500.0f, 1, 2, -1}, {1, 0.0f, -1, -1, 1}, {1, 0.0f, -1, -1, 3}});
  dpi.params.DeiDecisionTree = treeOf({{1, 0.0f, -1, -1, 4}});
  // Texts take 5 bytes, the fixed part 50, and the four nodes of both trees 20 each, 135 in all.
  ASSERT_EQ(dpi.byteSize(), 3u + 2u + 50u + 20u * 4u);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()).isNull());
  std::int32_t metric = 0;
  float threshold = 0;
  // The first tree's nodes come right after its own count, before the second count. With 5 bytes
  // of text the first node is at 51, its metric first and its threshold 4 bytes later.
  std::memcpy(&metric, bytes.data() + 5 + 46, 4);
  std::memcpy(&threshold, bytes.data() + 5 + 50, 4);
  EXPECT_EQ(metric, 11);
  EXPECT_EQ(threshold, 1500.0f);

  OrvToneHelperDpi back;
  // Starting with a longer tree shows that reading replaces the nodes instead of appending to them
  // or leaving some behind.
  back.params.DeiDecisionTree = treeOf({{1, 0.0f, -1, -1, 9}, {1, 0.0f, -1, -1, 9}});
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()).isNull());
  // Comparing printouts covers all the printed fields at once, including both trees.
  std::ostringstream a, b;
  a << dpi.params;
  b << back.params;
  EXPECT_EQ(b.str(), a.str());
  EXPECT_EQ(back.params.key, "key");
  EXPECT_EQ(back.params.nDecisionTreeNodesDei(), 1);
  EXPECT_EQ(back.byteSize(), dpi.byteSize());
  // A null buffer is reported as an error with code 105 in both directions, distinct from the 301
  // of file reading.
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  EXPECT_EQ(back.initializeFromBytes(nullptr)->getCode(), 105u);
}

// Fixes the printout character by character, including column widths, metric names in place of
// numbers, and NULL for an empty tree.
TEST(OrvToneHelperDpi, PrintsTheRecordAndItsTrees) {
  OrvToneHelperDpi dpi;
  dpi.params.DecisionTree = treeOf({{11, 1500.0f, 1, 2, -1}, {1, 0.0f, -1, -1, 1}, {1, 0.0f, -1, -1, 3}});
  std::ostringstream text;
  dpi.print(text);
  // The heading contains the object's address, which changes from run to run, so the expected text
  // is built from it here.
  std::ostringstream head;
  head << "OrvToneHelperDpi " << static_cast<const void *>(&dpi) << " :\n";
  EXPECT_EQ(text.str(), head.str() +
                            "OrvToneHelperParams\n"
                            "  key = \n"
                            "  version = \n"
                            "  maxValue = 4095\n"
                            "  thresholdMultiplier = 1.5\n"
                            "  thresholdReductionFactor = 0.949\n"
                            "  minEdgeThreshold = 4\n"
                            "  minEdgeRatio = 0.1\n"
                            "  smoothingSizeFactor = 4\n"
                            "  smoothingSigma = 10\n"
                            "  lowToneRange = 600 1149\n"
                            "  midLowToneRange = 1150 1549\n"
                            "  midHighToneRange = 1550 1849\n"
                            "  highToneRange = 1850 2449\n"
                            "  nDecisionTreeNodes = 3\n"
                            "  DecisionTree = \n"
                            "   0        LUM_AVERAGE    1500    1    2   -1\n"
                            "   1           TERMINAL       0   -1   -1    1\n"
                            "   2           TERMINAL       0   -1   -1    3\n"
                            "  nDecisionTreeNodesDei = 0\n"
                            "  DeiDecisionTree = NULL\n"
                            "\n");
}

// Assignment and copy construction differ: assignment leaves the target's key and version as they
// were, while the copy constructor takes them over.
TEST(OrvToneHelperParams, AssignmentCopiesTreesButNotTheTexts) {
  OrvToneHelperParams source;
  source.key = "k";
  source.version = "v";
  source.maxValue = 100;
  source.DecisionTree = treeOf({{1, 0.0f, -1, -1, 2}});
  OrvToneHelperParams target;
  target = source;
  EXPECT_EQ(target.key, "");
  EXPECT_EQ(target.version, "");
  EXPECT_EQ(target.maxValue, 100);
  ASSERT_EQ(target.nDecisionTreeNodes(), 1);
  source.DecisionTree.nodes[0].value = 5;
  EXPECT_EQ(target.DecisionTree.nodes[0].value, 2);  // a copy, not shared
  const OrvToneHelperParams copied(source);
  EXPECT_EQ(copied.key, "k");
  // A single terminal node is a complete, valid tree, whereas a tree without nodes is refused.
  EXPECT_TRUE(OrvToneHelperParams::verifyDecisionTree(copied.DecisionTree).isNull());
  EXPECT_TRUE(holds(messageOf(OrvToneHelperParams::verifyDecisionTree(OrvDecisionTree())),
                    "A NULL decision tree is invalid."));
}

}  // namespace orv_tone_helper_dpi_test
