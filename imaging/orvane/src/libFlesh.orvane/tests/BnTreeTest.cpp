// The skin-region belief network: reading, copying, evidence and
// propagation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BnTree.h"
#include "temp_dir.h"

namespace bn_tree_test {

// A two-state root with a prior and `leaves` two-state free leaves, each
// with the rows (0.8, 0.2) and (0.3, 0.7).
std::string network(int leaves, const std::string &prior = "0.5 0.5") {
  std::string text = "type general nodes " + std::to_string(leaves + 1) + "\n";
  text += "0 name flesh type free parent -1 children " + std::to_string(leaves);
  if (leaves > 0) {
    text += " list";
    for (int i = 1; i <= leaves; ++i) text += " " + std::to_string(i);
  }
  text += " states 2 names yes no cpt " + prior + " end\n";
  for (int i = 1; i <= leaves; ++i)
    text += std::to_string(i) + " name leaf" + std::to_string(i) +
            " type free parent 0 children 0 s 2 r 2 names a b cpt 0.8 0.2 end 0.3 0.7 end\n";
  return text;
}

BnTree readNetwork(const std::string &text) {
  BnTree tree;
  EXPECT_EQ(tree.readText(text), 0) << text;
  return tree;
}

TEST(BnTree, LikelihoodAtALeafReachesTheRoot) {
  BnTree tree = readNetwork(network(3));
  EXPECT_EQ(tree.depth(), 2);
  double evidence[2] = {0.9, 0.1};
  std::int32_t count = 2;
  ASSERT_EQ(tree.setEvidence("leaf1", evidence, count, BnTree::kLikelihood), 0);
  EXPECT_TRUE(tree.isPending());
  const BnNode *leaf = tree.findNode("leaf1");
  EXPECT_NEAR(leaf->lambdaOut[0], 0.74, 1e-12);
  EXPECT_NEAR(leaf->lambdaOut[1], 0.34, 1e-12);
  tree.propagate();
  EXPECT_FALSE(tree.isPending());
  EXPECT_NEAR(tree.getRoot()->belief[0], 0.74 / 1.08, 1e-12);
  EXPECT_NEAR(tree.getRoot()->belief[1], 0.34 / 1.08, 1e-12);
  // The other leaves hear of it: P(a) = 0.8 P(yes) + 0.3 P(no).
  EXPECT_NEAR(tree.findNode("leaf2")->belief[0], 0.8 * 0.74 / 1.08 + 0.3 * 0.34 / 1.08, 1e-12);
}

TEST(BnTree, ALoneRootHoldsItsPrior) {
  BnTree tree = readNetwork(network(0, "0.3 0.7"));
  EXPECT_EQ(tree.depth(), 1);
  EXPECT_DOUBLE_EQ(tree.getRoot()->belief[0], 0.3);
  double value = 0;
  std::int32_t count = 1;
  ASSERT_EQ(tree.setEvidence("flesh", &value, count, BnTree::kHard), 0);
  tree.propagate();
  EXPECT_EQ(tree.getRoot()->belief, (std::vector<double>{1.0, 0.0}));
}

TEST(BnTree, EvidenceResults) {
  struct Case {
    const char *what;
    const char *node;
    std::vector<double> values;
    std::int32_t kind;
    std::int32_t result;
  };
  const std::vector<Case> cases = {
      {"no node of that name", "nose", {0.5, 0.5}, BnTree::kLikelihood, 1},
      {"hard evidence of two values", "leaf1", {0, 1}, BnTree::kHard, 4},
      {"hard evidence of a state the node lacks", "leaf1", {2}, BnTree::kHard, 4},
      {"a likelihood of the wrong length", "leaf1", {0.5}, BnTree::kLikelihood, 4},
      {"retracting at a free node", "leaf1", {0, 0}, BnTree::kRetract, 3},
      {"an unknown kind", "leaf1", {0.5, 0.5}, 13, 5},
  };
  for (const Case &c : cases) {
    BnTree tree = readNetwork(network(2));
    std::vector<double> values = c.values;
    std::int32_t count = static_cast<std::int32_t>(values.size());
    EXPECT_EQ(tree.setEvidence(c.node, values.data(), count, c.kind), c.result) << c.what;
    EXPECT_FALSE(tree.isPending()) << c.what;
  }
  BnTree empty;
  double value = 0;
  std::int32_t count = 1;
  EXPECT_EQ(empty.setEvidence("flesh", &value, count, BnTree::kHard), 3);
}

TEST(BnTree, RetractionGivesTheEvidenceBack) {
  BnTree tree = readNetwork(network(2));
  double values[2] = {0.9, 0.1};
  std::int32_t count = 2;
  ASSERT_EQ(tree.setEvidence("leaf1", values, count, BnTree::kLikelihood), 0);
  ASSERT_EQ(tree.setEvidence("leaf1", values, count, BnTree::kRetract), 0);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(values[0], 0.74, 1e-12);
  EXPECT_EQ(tree.findNode("leaf1")->type, BnNode::free);
  EXPECT_EQ(tree.setEvidence("leaf1", values, count, BnTree::kLikelihood), 0);
  values[0] = 1;
  count = 1;
  ASSERT_EQ(tree.setEvidence("leaf2", values, count, BnTree::kHard), 0);
  EXPECT_EQ(tree.setEvidence("leaf2", values, count, BnTree::kLikelihood), 3);
  values[0] = -1;
  ASSERT_EQ(tree.setEvidence("leaf2", values, count, BnTree::kRetract), 0);
  EXPECT_EQ(values[0], 1.0);
}

TEST(BnTree, CopiesAreIndependent) {
  const BnTree templateTree = readNetwork(network(2));
  BnTree region(templateTree);
  double values[2] = {0.9, 0.1};
  std::int32_t count = 2;
  ASSERT_EQ(region.setEvidence("leaf1", values, count, BnTree::kLikelihood), 0);
  region.propagate();
  EXPECT_NE(region.getRoot()->belief, templateTree.getRoot()->belief);
  EXPECT_EQ(templateTree.findNode("leaf1")->type, BnNode::free);
  EXPECT_EQ(region.getNodeCount(), 3);
  BnTree &same = region;
  region = same;
  EXPECT_EQ(region.findNode("leaf2")->parent, region.getRoot());
}

TEST(BnTree, RowsAreScaledToOne) {
  // 0.99 is off by more than the tolerance (and reported), 0.996 is not;
  // both rows end summing to one.
  for (const char *prior : {"0.49 0.50", "0.496 0.50"}) {
    const BnTree tree = readNetwork(network(0, prior));
    const std::vector<double> &belief = tree.getRoot()->belief;
    EXPECT_NEAR(belief[0] + belief[1], 1.0, 1e-15) << prior;
  }
}

// Numbers read as the C library reads them in the C locale: signs, a
// leading point, exponents, a number ended by other characters, a word
// without one (0) and values beyond a double's range.
TEST(BnTree, NumbersOfThePrior) {
  struct Case {
    const char *prior;
    double first;
  };
  const Case cases[] = {
      {"+0.25 0.75", 0.25}, {".25 .75", 0.25},     {"2.5e-1 7.5e-1", 0.25}, {"0.25x 0.75;", 0.25},
      {"abc 1", 0.0},        {"1e-400 1", 0.0},     {"-0 1", 0.0},           {"\t0.25\r\n0.75", 0.25},
  };
  for (const Case &c : cases) {
    const BnTree tree = readNetwork(network(0, c.prior));
    EXPECT_DOUBLE_EQ(tree.getRoot()->belief[0], c.first) << c.prior;
  }
  // A value past a double's range is infinite, so the row cannot be scaled.
  BnTree huge;
  ASSERT_EQ(huge.readText(network(0, "1e400 1")), 0);
  EXPECT_TRUE(std::isinf(huge.getRoot()->belief[0]) || std::isnan(huge.getRoot()->belief[0]));
}

// Counts and indices: a sign, digits up to another character, held at the
// ends of the 32-bit range.
TEST(BnTree, CountsOfTheNetwork) {
  std::string text = network(1);
  text.replace(text.find("nodes 2"), 7, "nodes +2");
  text.replace(text.find("children 1"), 10, "children 1;");
  EXPECT_NE(readNetwork(text).findNode("leaf1"), nullptr);
  BnTree tree;
  // No node can be made for more nodes than a 32-bit count holds: the file
  // ends early.
  EXPECT_EQ(tree.readText("type general nodes 99999999999\n"), 4);
}

TEST(BnTree, ReaderResults) {
  korvel::testing::TempDir dir;
  BnTree tree;
  EXPECT_EQ(tree.read((dir / "missing.bn").string()), 2);
  EXPECT_EQ(tree.read(dir.write("poly.bn", "type polytree nodes 1\n").string()), 3);
  EXPECT_EQ(tree.readText("type general nodes 2\n0 name a type free parent -1 children 1 list 1 states"), 4);
  // A name past 79 characters is cut, not written past its field.
  const std::string longName(120, 'n');
  std::string text = network(1);
  text.replace(text.find("leaf1"), 5, longName);
  const BnTree cut = readNetwork(text);
  EXPECT_NE(cut.findNode(longName.substr(0, BnTree::kNameLength)), nullptr);
}

}  // namespace bn_tree_test
