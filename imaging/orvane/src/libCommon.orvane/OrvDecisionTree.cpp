/*
 * Reads decision trees from text, checks them, walks them to a result node and prints them. An
 * owner record supplies the metric names, the highest usable metric and the message wording, so
 * one code path serves both kinds of tree. Reading checks each line by itself and lets gotos point
 * anywhere in the tree; only verify makes sure that the paths from node 0 move forward and end in
 * TERMINAL nodes. A tree should therefore be read, then verified, then walked.
 */
#include "OrvDecisionTree.h"

#include <cstdio>
#include <cstring>
#include <iomanip>
#include <new>
#include <set>
#include <sstream>

#include "OrvLineReader.h"
#include "orvNoError.h"

namespace orv_decision_tree {

const char *const kOrvDecisionTreeFile = "src\\libCommon.orvane\\OrvDecisionTree";

// The position of a name is its metric code, so the order must stay as it is: "TERMINAL" has to
// sit at 1 to match OrvDecisionNode::kTerminal, and "EXPOSURE" at the end is code 30. A name added
// here also needs the owner's nameCount raised.
constexpr const char *kToneHelperNames[] = {
    "NONE",           "TERMINAL",          "LUM_WORK_LOW",    "LUM_WORK_MIDLOW",  "LUM_WORK_SUMLOW",
    "LUM_WORK_MIDHIGH", "LUM_WORK_HIGH",   "LUM_WORK_SUMHIGH", "LUM_WORK_TOTAL",  "LUM_DISTANCE",
    "LUM_INTERSECTION", "LUM_AVERAGE",     "LUM_AVGDEV",      "LUM_STDDEV",       "LUM_SKEW",
    "LUM_KURTOSIS",   "EDGE_WORK_LOW",     "EDGE_WORK_MIDLOW", "EDGE_WORK_SUMLOW", "EDGE_WORK_MIDHIGH",
    "EDGE_WORK_HIGH", "EDGE_WORK_SUMHIGH", "EDGE_WORK_TOTAL", "EDGE_DISTANCE",    "EDGE_INTERSECTION",
    "EDGE_AVERAGE",   "EDGE_AVGDEV",       "EDGE_STDDEV",     "EDGE_SKEW",        "EDGE_KURTOSIS",
    "EXPOSURE"};

// Codes are positions here too, and they differ from the tone helper's: "EXPOSURE" is 7 in this
// table.
constexpr const char *kDeiNames[] = {"NONE",         "TERMINAL",       "ABS_FLESH",     "LUM_MAX",       "LUM_MIN",
                                     "EDGE_MAX",     "EDGE_MIN",       "EXPOSURE",      "AGGRESSIVENESS", "NEU_FUGC",
                                     "FUGC_WORK_TOTAL", "FUGC_WORK_LOW", "FUGC_WORK_MID", "FUGC_WORK_HIGH",
                                     "EXP_CORR_LOW", "EXP_CORR_MID",   "EXP_CORR_HIGH", "SCPLUT_WORK"};

// Longest line of a tree file.
constexpr std::size_t kLineLength = 255;
// Most nodes a tree may declare. The count comes from the file and every
// node is made before the lines are read, so a count of two thousand million
// in a file of a few bytes would ask for 40 GB; trees in use have a few
// dozen nodes. A larger count is refused as a tree that cannot be allocated.
constexpr long kMostNodes = 65536;

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvDecisionTreeFile, line);
}

// Only the first character counts, so a '#' after a blank does not make a comment. The '\r' test
// catches empty lines of files with CR LF line ends, since getline removes just the '\n'.
bool isComment(const std::string &line) {
  return line.empty() || line[0] == '#' || line[0] == '*' || line[0] == '\r' || line[0] == '\n';
}

// The node of a line, when all six fields read and the node fits the tree.
bool readNode(const std::string &line, const OrvDecisionTreeOwner &owner, std::int32_t expected, std::int32_t count,
              OrvDecisionNode &node) {
  if (line.size() > kLineLength) return false;
  // Read as words of any length: a word longer than every name is simply
  // not a name.
  std::istringstream fields(line);
  long index = 0, lessEqual = 0, greater = 0, value = 0;
  std::string name;
  float threshold = 0.0f;
  // Text after the sixth field is ignored, which also lets a trailing '\r' pass.
  if (!(fields >> index >> name >> threshold >> lessEqual >> greater >> value)) return false;
  const std::int32_t metric = OrvDecisionTree::metricCode(owner, name);
  // A goto may be -1 or any index of the tree, backward ones included; checkNode is stricter.
  const auto inTree = [count](long g) { return g >= -1 && g <= count - 1; };
  // Metric 0 stands for an unknown name and for "NONE" alike, so neither can be read. With the
  // tone helper's names, expected 3 and count 8, the line "3 EXPOSURE 1.5 4 7 -1" passes as metric
  // 30, while a goto of 8 would be refused.
  if (index != expected || metric == 0 || !inTree(lessEqual) || !inTree(greater)) return false;
  node = {metric, threshold, static_cast<std::int32_t>(lessEqual), static_cast<std::int32_t>(greater),
          static_cast<std::int32_t>(value)};
  return true;
}

std::string nodeText(std::int32_t index) { return "In node number " + std::to_string(index); }

}  // namespace orv_decision_tree

using namespace orv_decision_tree;

const OrvDecisionTreeOwner orvToneHelperTreeOwner{kToneHelperNames,
                                                  31,
                                                  30,
                                                  "OrvToneHelperDpi::readDecisionTree",
                                                  "OrvToneHelperParams::verifyDecisionTree",
                                                  "A NULL decision tree is invalid.",
                                                  "OrvToneHelperParams::checkDecisionNode",
                                                  ", "};
// All 18 names can be read from a file, but checkNode refuses codes above 8: "AGGRESSIVENESS" (8)
// passes, "NEU_FUGC" (9) fails once the check reaches it.
const OrvDecisionTreeOwner orvDeiTreeOwner{kDeiNames,
                                           18,
                                           8,
                                           "OrvDeiDpi::readDecisionTree",
                                           "OrvDeiParams::verifyDecisionTreee",
                                           "A nULL decision tree is invalid.",
                                           "OrvDeiParams::checkDecisionNode",
                                           " "};

std::int32_t OrvDecisionTree::metricCode(const OrvDecisionTreeOwner &owner, const std::string &name) {
  for (std::int32_t code = 0; code < owner.nameCount; ++code)
    if (name == owner.names[code]) return code;
  return 0;
}

// The first line that is not a comment is the count, and later ones are nodes whose index must
// equal the number of nodes accepted so far. This rules out gaps, duplicates and reordering. Nodes
// are collected in a local vector, so an error midway leaves the caller's tree untouched.
OrvErrorPtr OrvDecisionTree::read(const std::string &path, const OrvDecisionTreeOwner &owner, OrvDecisionTree &tree) {
  const char *const function = owner.readFunction;
  // Read whole through the platform, so that the engine's paths (with
  // backslashes) name the file on every system.
  std::string text;
  switch (OrvLineReader::readFile(path, text)) {
    case OrvTextFileStatus::read:
      break;
    case OrvTextFileStatus::noSize:
    case OrvTextFileStatus::cannotOpen:
      return fail(301, function, "Can't open '" + path + "'.", __LINE__);
    case OrvTextFileStatus::tooLarge:
    case OrvTextFileStatus::cannotRead:
      return fail(301, function, "Can't read decision tree from '" + path + "'.", __LINE__);
  }
  std::istringstream stream(text);
  std::vector<OrvDecisionNode> nodes;
  bool counted = false;
  std::int32_t accepted = 0;
  std::int32_t lineNumber = 0;
  for (std::string line; std::getline(stream, line);) {
    ++lineNumber;
    if (isComment(line)) continue;
    if (!counted) {
      long count = -1;
      if (line.size() > kLineLength || std::sscanf(line.c_str(), "%ld", &count) != 1 || count < 0 ||
          count > 0x7fffffff)
        return fail(301, function, "Expected nNodes > 0 on line " + std::to_string(lineNumber) + ".", __LINE__);
      // A count of 0 is a valid empty tree, and the rest of the file is not looked at. verify
      // refuses such a tree later.
      if (count == 0) {
        tree.nodes.clear();
        return orvNoError;
      }
      if (count > kMostNodes) return fail(202, function, "Can't allocate decision tree.", __LINE__);
      try {
        // Each node starts as TERMINAL with both gotos -1, so nodes without a line in the file
        // still pass checkNode.
        nodes.assign(static_cast<std::size_t>(count), OrvDecisionNode());
      } catch (const std::bad_alloc &) {
        return fail(202, function, "Can't allocate decision tree.", __LINE__);
      } catch (const std::length_error &) {
        return fail(202, function, "Can't allocate decision tree.", __LINE__);
      }
      counted = true;
      continue;
    }
    const auto count = static_cast<std::int32_t>(nodes.size());
    OrvDecisionNode node;
    // A node past the declared count has no place in the tree.
    if (accepted >= count || !readNode(line, owner, accepted, count, node))
      return fail(301, function, "Found malformed node on line " + std::to_string(lineNumber) + ".", __LINE__);
    nodes[static_cast<std::size_t>(accepted++)] = node;
  }
  // Fewer node lines than the count are accepted. A file with comments alone also gets here and
  // gives an empty tree.
  tree.nodes = std::move(nodes);
  return orvNoError;
}

OrvErrorPtr OrvDecisionTree::verify(const OrvDecisionTreeOwner &owner) const {
  if (nodes.empty()) return fail(1, owner.verifyFunction, owner.nullTreeText, __LINE__);
  // Only nodes that can be reached from node 0 are checked; an unsupported metric in an
  // unreachable node goes unnoticed.
  return checkNode(0, owner);
}

// Replaces recursion with a stack of its own, so a long chain of nodes cannot exhaust the call
// stack. Each inner node is pushed twice: first to be tested, then with childrenDone set, to be
// marked sound after both of its subtrees.
OrvErrorPtr OrvDecisionTree::checkNode(std::int32_t start, const OrvDecisionTreeOwner &owner) const {
  const char *const function = owner.checkFunction;
  const auto n = static_cast<std::int32_t>(nodes.size());
  if (start < 0 || start >= n) return fail(1, function, nodeText(start) + ", the node is not in the tree.", __LINE__);
  // Depth first, low branch before high, as the recursive check goes; a
  // subtree found sound is not walked again, which keeps shared subtrees
  // from costing a walk per path (the first failure is the same).
  std::vector<bool> sound(static_cast<std::size_t>(n), false);
  std::vector<std::pair<std::int32_t, bool>> stack{{start, false}};
  while (!stack.empty()) {
    const auto [i, childrenDone] = stack.back();
    stack.pop_back();
    // A node reached over two paths can wait on the stack twice; the second entry is dropped here.
    if (sound[static_cast<std::size_t>(i)]) continue;
    const OrvDecisionNode &node = nodes[static_cast<std::size_t>(i)];
    if (childrenDone) {
      sound[static_cast<std::size_t>(i)] = true;
      continue;
    }
    if (node.metric == OrvDecisionNode::kTerminal) {
      if (node.lessEqualGoto != -1 || node.greaterGoto != -1)
        return fail(1, function,
                    nodeText(i) + owner.terminalSeparator + "the TERMINAL node gotos are not -1.", __LINE__);
      sound[static_cast<std::size_t>(i)] = true;
      continue;
    }
    if (node.metric < 1 || node.metric > owner.metricLimit)
      return fail(1, function, nodeText(i) + ", metric " + std::to_string(node.metric) + " is not supported.",
                  __LINE__);
    // A goto must be greater than the node's own index, which makes cycles impossible and
    // guarantees that this loop and walk come to an end. A goto of -1 fails here as well, so an
    // inner node needs both branches.
    if (node.lessEqualGoto <= i || node.lessEqualGoto >= n)
      return fail(1, function,
                  nodeText(i) + ", the lessEqualGoto value (" + std::to_string(node.lessEqualGoto) +
                      ") is out of range.",
                  __LINE__);
    if (node.greaterGoto <= i || node.greaterGoto >= n)
      return fail(1, function,
                  nodeText(i) + ", the greaterGoto value (" + std::to_string(node.greaterGoto) + ") is out of range.",
                  __LINE__);
    // The last entry pushed is taken first: the lessEqualGoto subtree is finished before the
    // greaterGoto one, and the mark for node i comes after both. Another order could change which
    // failure is reported.
    stack.push_back({i, true});
    stack.push_back({node.greaterGoto, false});
    stack.push_back({node.lessEqualGoto, false});
  }
  return orvNoError;
}

// Follows one path by index and answers where it ends; the caller reads the result from that
// node's value. An empty tree, a goto outside the tree or a path that exceeds the step bound gives
// -1.
std::int32_t OrvDecisionTree::walk(const std::function<double(std::int32_t, double)> &metricValue) const {
  std::int32_t i = 0;
  double current = 0.0;
  // A verified tree only goes forward; the bound keeps an unverified one
  // from going round.
  for (std::size_t steps = 0; steps <= nodes.size() && i >= 0 && i < static_cast<std::int32_t>(nodes.size());
       ++steps) {
    const OrvDecisionNode &node = nodes[static_cast<std::size_t>(i)];
    if (node.metric == OrvDecisionNode::kTerminal) return i;
    // The previous node's value is handed in, 0 at the root, so a metric function can return it
    // unchanged when it has nothing new for this code.
    current = metricValue(node.metric, current);
    // The test is strictly less: with a threshold of 1.5, a value of exactly 1.5 takes greaterGoto
    // in spite of the name lessEqualGoto.
    i = current < node.threshold ? node.lessEqualGoto : node.greaterGoto;
  }
  return -1;
}

void OrvDecisionTree::print(std::ostream &stream, const char *label, const OrvDecisionTreeOwner &owner) const {
  stream << label;
  if (nodes.empty()) {
    stream << "NULL\n";
    return;
  }
  stream << "\n";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const OrvDecisionNode &node = nodes[i];
    // The code is tested before it is used as an index, so a tree that was never verified can be
    // printed too; a code outside the table shows as "NONE".
    const char *name = node.metric >= 0 && node.metric < owner.nameCount ? owner.names[node.metric] : "NONE";
    stream << std::setw(4) << i << " " << std::setw(18) << name << " " << std::setw(7) << node.threshold << " "
           << std::setw(4) << node.lessEqualGoto << " " << std::setw(4) << node.greaterGoto << " " << std::setw(4)
           << node.value << "\n";
  }
}
