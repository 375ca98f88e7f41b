// Decision trees: the file form and its refusals, the checks with both
// owners' wording, a shared subtree checked once, the walk and the print.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "OrvDecisionTree.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_decision_tree_test {

namespace fs = std::filesystem;

// Takes the text after the last line break. With no break, npos + 1 wraps to 0 and the whole text
// is returned, as for "no error".
std::string lastLine(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

class OrvDecisionTreeFileTest : public ::testing::Test {
 protected:
  std::string write(const std::string &text) {
    const fs::path path = dir / "tree.txt";
    // Each call overwrites the same file. The stream is a temporary that closes at the end of this
    // statement, so the text is complete before the path is handed out. Binary mode keeps the line
    // ends as written.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  korvel::testing::TempDir dir;
};

TEST_F(OrvDecisionTreeFileTest, ReadsNodesInOrderAndDefaultsTheMissingOnes) {
  OrvDecisionTree tree;
  // Blank lines and those starting with "#" or "*" are skipped before the count. A node line holds
  // its index, the metric's name, the threshold, the two gotos and the value.
  const OrvErrorPtr error = OrvDecisionTree::read(write("# a tree\n\n* more\n4\n"
                                                        "0 LUM_SKEW 0.5 1 2 -1\n"
                                                        "1 TERMINAL 0 -1 -1 7\n"
                                                        "2 TERMINAL 0 -1 -1 9\n"),
                                                  orvToneHelperTreeOwner, tree);
  ASSERT_TRUE(error == orvNoError) << lastLine(error);
  ASSERT_EQ(tree.nodes.size(), 4u);
  // The file names the metric, while the node holds the code that the owner gives to that name.
  EXPECT_EQ(tree.nodes[0].metric, 14);
  EXPECT_EQ(tree.nodes[0].threshold, 0.5f);
  EXPECT_EQ(tree.nodes[2].value, 9);
  // The node the file leaves out is a default TERMINAL one.
  EXPECT_EQ(tree.nodes[3].metric, OrvDecisionNode::kTerminal);
  EXPECT_EQ(tree.nodes[3].value, -1);
  EXPECT_TRUE(tree.verify(orvToneHelperTreeOwner) == orvNoError);
  // The largest count a tree may declare, all defaults.
  ASSERT_TRUE(OrvDecisionTree::read(write("65536\n"), orvToneHelperTreeOwner, tree) == orvNoError);
  EXPECT_EQ(tree.nodes.size(), 65536u);
}

TEST_F(OrvDecisionTreeFileTest, RefusedFilesSayWhichLine) {
  struct Case {
    const char *text;
    std::uint32_t code;
    const char *message;
  };
  const std::string longName(150, 'A');
  const Case cases[] = {
      {"# none\nx\n", 301, "Expected nNodes > 0 on line 2."},
      {"-3\n", 301, "Expected nNodes > 0 on line 1."},
      {"3\n0 LUM_MAX 1 1 2 -1\n", 301, "Found malformed node on line 2."},  // a Dei name
      {"3\n0 NONE 1 1 2 -1\n", 301, "Found malformed node on line 2."},
      {"3\n0 LUM_SKEW 1 1 2 -1\n1 TERMINAL 0 -1 -1 0\n3 TERMINAL 0 -1 -1 0\n", 301, "Found malformed node on line 4."},
      {"3\n0 LUM_SKEW 1 -2 2 -1\n", 301, "Found malformed node on line 2."},
      {"3\n0 LUM_SKEW 1 1 3 -1\n", 301, "Found malformed node on line 2."},
      {"2\n0 LUM_SKEW 1 1\n", 301, "Found malformed node on line 2."},
      {"1\n0 TERMINAL 0 -1 -1 0\n1 TERMINAL 0 -1 -1 0\n", 301, "Found malformed node on line 3."},
      // Counts a file of a few bytes declared, that had every node made
      // (40 GB for the largest) before a line was read.
      {"65537\n", 202, "Can't allocate decision tree."},
      {"2147483647\n0 TERMINAL 0 -1 -1 0\n", 202, "Can't allocate decision tree."},
  };
  for (const Case &c : cases) {
    OrvDecisionTree tree;
    // Two nodes stand in the tree beforehand, so the size check below notices a reader that clears
    // or fills the caller's tree before it knows that the whole file is good.
    tree.nodes.resize(2);
    const OrvErrorPtr error = OrvDecisionTree::read(write(c.text), orvToneHelperTreeOwner, tree);
    ASSERT_FALSE(error == orvNoError) << c.text;
    EXPECT_EQ(error->getCode(), c.code) << c.text;
    EXPECT_EQ(lastLine(error), std::string("Function: OrvToneHelperDpi::readDecisionTree: ") + c.message) << c.text;
    EXPECT_EQ(tree.nodes.size(), 2u) << c.text;  // untouched
  }
  OrvDecisionTree tree;
  // A metric word longer than any name is read in bounded pieces: malformed.
  EXPECT_EQ(lastLine(OrvDecisionTree::read(write("1\n0 " + longName + " 1 -1 -1 0\n"), orvDeiTreeOwner, tree)),
            "Function: OrvDeiDpi::readDecisionTree: Found malformed node on line 2.");
  const OrvErrorPtr missing = OrvDecisionTree::read((dir / "none.txt").string(), orvDeiTreeOwner, tree);
  EXPECT_EQ(lastLine(missing), "Function: OrvDeiDpi::readDecisionTree: Can't open '" + (dir / "none.txt").string() +
                                   "'.");
}

TEST_F(OrvDecisionTreeFileTest, ACountOfZeroIsAnEmptyTreeThatDoesNotVerify) {
  OrvDecisionTree tree;
  // Here the old nodes must go: a count of 0 is a successful reading that replaces the tree with
  // an empty one. Only verify refuses it.
  tree.nodes.resize(3);
  ASSERT_TRUE(OrvDecisionTree::read(write("0\n"), orvDeiTreeOwner, tree) == orvNoError);
  EXPECT_TRUE(tree.nodes.empty());
  // The owners' texts differ in more than the class name, and both are compared letter by letter.
  EXPECT_EQ(lastLine(tree.verify(orvDeiTreeOwner)),
            "Function: OrvDeiParams::verifyDecisionTreee: A nULL decision tree is invalid.");
  EXPECT_EQ(lastLine(tree.verify(orvToneHelperTreeOwner)),
            "Function: OrvToneHelperParams::verifyDecisionTree: A NULL decision tree is invalid.");
}

// Sets the nodes directly, which allows trees that the file reader would refuse, so that verify
// itself is tested.
OrvDecisionTree treeOf(std::initializer_list<OrvDecisionNode> nodes) {
  OrvDecisionTree tree;
  tree.nodes = nodes;
  return tree;
}

// The fields are metric, threshold, the goto taken below the threshold, the goto taken otherwise,
// and the value. Metric 1 is TERMINAL, whose gotos must both be -1.
constexpr OrvDecisionNode kLeaf{1, 0.0f, -1, -1, 5};

TEST(OrvDecisionTree, ChecksWithEachOwnersWording) {
  struct Case {
    const char *what;
    OrvDecisionTree tree;
    const OrvDecisionTreeOwner *owner;
    const char *message;  // null: passes
  };
  // One goto other than -1 is enough to refuse a leaf. Code 14 passes or fails depending on the
  // owner, so a tree is valid only for the owner it was checked with. When both gotos are bad, the
  // lessEqual one is reported. The check starts at node 0 and follows the gotos: the bad node 3
  // that nothing points to passes, while the bad node 4, reached through node 2, is found.
  const Case cases[] = {
      {"leaf with a goto", treeOf({{1, 0.0f, 0, -1, 5}}), &orvToneHelperTreeOwner,
       "OrvToneHelperParams::checkDecisionNode: In node number 0, the TERMINAL node gotos are not -1."},
      {"Dei leaf with a goto", treeOf({{2, 1.0f, 1, 2, -1}, kLeaf, {1, 0.0f, -1, 2, 5}}), &orvDeiTreeOwner,
       "OrvDeiParams::checkDecisionNode: In node number 2 the TERMINAL node gotos are not -1."},
      {"Dei metric beyond AGGRESSIVENESS", treeOf({{14, 1.0f, 1, 2, -1}, kLeaf, kLeaf}), &orvDeiTreeOwner,
       "OrvDeiParams::checkDecisionNode: In node number 0, metric 14 is not supported."},
      {"the same code is the tone helper's LUM_SKEW", treeOf({{14, 1.0f, 1, 2, -1}, kLeaf, kLeaf}),
       &orvToneHelperTreeOwner, nullptr},
      {"metric 0", treeOf({{0, 1.0f, 1, 2, -1}, kLeaf, kLeaf}), &orvToneHelperTreeOwner,
       "OrvToneHelperParams::checkDecisionNode: In node number 0, metric 0 is not supported."},
      {"goto to itself, both bad", treeOf({{2, 1.0f, 0, 0, -1}, kLeaf}), &orvToneHelperTreeOwner,
       "OrvToneHelperParams::checkDecisionNode: In node number 0, the lessEqualGoto value (0) is out of range."},
      {"greater goto past the end", treeOf({{2, 1.0f, 1, 2, -1}, kLeaf}), &orvToneHelperTreeOwner,
       "OrvToneHelperParams::checkDecisionNode: In node number 0, the greaterGoto value (2) is out of range."},
      {"unreached bad leaf", treeOf({{2, 1.0f, 1, 2, -1}, kLeaf, kLeaf, {1, 0.0f, 7, 7, 0}}), &orvToneHelperTreeOwner,
       nullptr},
      {"bad node deep on the high side",
       treeOf({{2, 1.0f, 1, 2, -1}, kLeaf, {3, 1.0f, 3, 4, -1}, kLeaf, {1, 0.0f, -1, 0, 0}}), &orvToneHelperTreeOwner,
       "OrvToneHelperParams::checkDecisionNode: In node number 4, the TERMINAL node gotos are not -1."},
  };
  for (const Case &c : cases) {
    const OrvErrorPtr error = c.tree.verify(*c.owner);
    if (c.message == nullptr) {
      EXPECT_TRUE(error == orvNoError) << c.what << ": " << lastLine(error);
    } else {
      EXPECT_EQ(lastLine(error), std::string("Function: ") + c.message) << c.what;
      EXPECT_EQ(error->getCode(), 1u) << c.what;
    }
  }
}

TEST(OrvDecisionTree, SharedSubtreesAreCheckedOnce) {
  // A chain where every node points twice to the next: 2^60 paths for the
  // recursive check, one walk here.
  OrvDecisionTree tree;
  // Nodes 0 to 59 each point forward to the next one, and the leaf added below becomes node 60.
  for (std::int32_t i = 0; i < 60; ++i) tree.nodes.push_back({2, 1.0f, i + 1, i + 1, -1});
  tree.nodes.push_back(kLeaf);
  EXPECT_TRUE(tree.verify(orvToneHelperTreeOwner) == orvNoError);
  // Spoiling the last node shows that the walk really gets to the end of the chain, since the
  // error must name node 60.
  tree.nodes.back().greaterGoto = 3;
  EXPECT_EQ(lastLine(tree.verify(orvToneHelperTreeOwner)),
            "Function: OrvToneHelperParams::checkDecisionNode: In node number 60, the TERMINAL node gotos are not -1.");
}

TEST(OrvDecisionTree, WalkTakesTheHighBranchAtTheThreshold) {
  // 0: LUM_WORK_LOW < 2 ? 1 : 2;  2: EXPOSURE < 10 ? 3 : 4.
  const OrvDecisionTree tree =
      treeOf({{2, 2.0f, 1, 2, -1}, {1, 0.0f, -1, -1, 11}, {30, 10.0f, 3, 4, -1}, {1, 0.0f, -1, -1, 33},
              {1, 0.0f, -1, -1, 44}});
  // The walk is only tried on a tree that passed the check, so its gotos are known to be in range.
  ASSERT_TRUE(tree.verify(orvToneHelperTreeOwner) == orvNoError);
  const auto metrics = [](double low, double exposure) {
    // The walk asks for a metric by its code and hands over a current value, which is returned
    // unchanged for a code that this tree does not use.
    return [=](std::int32_t code, double current) { return code == 2 ? low : code == 30 ? exposure : current; };
  };
  // The result is the index of the leaf, not its value: 1.0 is below 2, so the answer is node 1
  // and not the 11 stored there.
  EXPECT_EQ(tree.walk(metrics(1.0, 0.0)), 1);
  // 2.0 is not below 2, so node 2 follows, and there 9 is below 10, which gives node 3.
  EXPECT_EQ(tree.walk(metrics(2.0, 9.0)), 3);   // equal: high side
  EXPECT_EQ(tree.walk(metrics(3.0, 10.0)), 4);  // equal again
  // Any comparison with NaN is false, so "below the threshold" fails at nodes 0 and 2 and the walk
  // ends in node 4.
  EXPECT_EQ(tree.walk(metrics(std::nan(""), std::nan(""))), 4);
}

TEST(OrvDecisionTree, PrintedForm) {
  std::ostringstream out;
  // The caller gives the heading, and the owner turns codes into names. The columns are 4, 19, 8,
  // 5, 5 and 5 characters wide, with each entry set to the right.
  treeOf({{14, 0.25f, 1, 2, -1}, kLeaf, {1, 0.0f, -1, -1, 12}}).print(out, "  DecisionTree = ", orvToneHelperTreeOwner);
  EXPECT_EQ(out.str(),
            "  DecisionTree = \n"
            "   0           LUM_SKEW    0.25    1    2   -1\n"
            "   1           TERMINAL       0   -1   -1    5\n"
            "   2           TERMINAL       0   -1   -1   12\n");
  std::ostringstream empty;
  // An empty tree puts NULL on the heading's own line, where a filled tree starts a new line
  // first.
  OrvDecisionTree().print(empty, "  DeiDecisionTree = ", orvToneHelperTreeOwner);
  EXPECT_EQ(empty.str(), "  DeiDecisionTree = NULL\n");
}

}  // namespace orv_decision_tree_test
