/*
 * Reads a tree-shaped belief network from text, takes evidence on its nodes and passes messages
 * until each free or instantiated node holds its belief. The tree owns its nodes in one list;
 * parent and child links are plain pointers into it, so a copy has to rebuild them. A caller reads
 * a network, sets or retracts evidence by node name, then calls propagate, which does nothing
 * unless a change is pending. Reading and evidence report through integer codes, with 0 for
 * success.
 */
#include "BnTree.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <system_error>

#include "DroskPlatform.h"
#include "droskFormat.h"
#include "orvReadTextFile.h"

namespace bn_tree {

// The file's words one after the other; `ok` turns false at the end. The
// words are split and their numbers read here, not by the stream and C
// libraries, which consult the runtime's locale: the emulated library has
// none set up, and the text must read the same in both builds.
class Words {
 public:
  // Keeps its own copy of the text, so the caller's string need not outlive it.
  explicit Words(const std::string &text) : text(text) {}
  std::string next() {
    while (at < text.size() && isBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    // Past the end every word is empty and every number 0, and ok never turns true again. The
    // parser can therefore read several words and test ok once, before it uses them as sizes or
    // finishes a record.
    if (start == at) ok = false;
    return text.substr(start, at - start);
  }
  // A label word, then the value word.
  std::string valueWord() {
    // The label is skipped unseen; the format is told apart by the order of its words, not by
    // their names.
    next();
    return next();
  }
  std::int32_t valueInt() { return leadingInteger(valueWord()); }
  std::int32_t nextInt() { return leadingInteger(next()); }
  double number() { return leadingNumber(next()); }
  bool ok = true;

 private:
  // The range from tab to carriage return also takes in line feed, vertical tab and form feed, so
  // line ends count as plain separators.
  static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  // The word's leading sign, kept apart: the number readers take none.
  static bool takeSign(const char *&first, const char *last) {
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '-' || *first == '+')) ++first;
    return negative;
  }

  // As strtol reads a word in base 10 with a 32-bit long: the digits after an
  // optional sign up to the first other character, 0 without any, held at
  // the ends of the 32-bit range.
  static std::int32_t leadingInteger(const std::string &word) {
    const char *first = word.data(), *last = word.data() + word.size();
    const bool negative = takeSign(first, last);
    std::uint64_t magnitude = 0;
    // A word without leading digits leaves magnitude at 0, and anything after the digits is
    // ignored: "12abc" gives 12.
    const std::from_chars_result read = std::from_chars(first, last, magnitude);
    // The negative side reaches one further than the positive: "-3000000000" is held at
    // -2147483648, "3000000000" at 2147483647.
    const std::uint64_t most = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (read.ec == std::errc::result_out_of_range || magnitude > most) magnitude = most;
    // Negated in 64 bits because 2147483648 has no positive 32-bit form.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
  }

  // As strtod reads a decimal word: the longest number after an optional
  // sign, 0 without one; beyond the range of a double, infinity (or 0 for a
  // negative exponent).
  static double leadingNumber(const std::string &word) {
    const char *first = word.data(), *last = word.data() + word.size();
    const bool negative = takeSign(first, last);
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(first, last, value);
    // from_chars reports too large and too small with the same error and leaves value alone, so
    // the exponent's sign decides: "1e400" becomes infinity, "1e-400" becomes 0.
    if (read.ec == std::errc::result_out_of_range) {
      const std::size_t exponent = word.find_first_of("eE");
      const bool tiny = exponent != std::string::npos && exponent + 1 < word.size() && word[exponent + 1] == '-';
      value = tiny ? 0.0 : HUGE_VAL;
    } else if (read.ec != std::errc()) {
      value = 0.0;
    }
    return negative ? -value : value;
  }

  std::string text;
  std::size_t at = 0;
};

// Node names are cut here when read and again when looked up in setEvidence, so an overlong name
// still finds its node.
std::string bounded(const std::string &word) { return word.substr(0, BnTree::kNameLength); }

// As a stream prints a double by default.
std::string decimal(double value) { return droskFormat("%g", value); }

// Visits the root, then each child's subtree in list order.
void preorder(BnNode *node, const std::function<void(BnNode &)> &visit) {
  // Covers the root of an empty tree, so callers need no test of their own.
  if (node == nullptr) return;
  visit(*node);
  for (BnNode *child : node->children) preorder(child, visit);
}

// Values that sum to 0 are left as they are, since dividing would turn them into NaN.
void normalise(std::vector<double> &values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  if (sum != 0.0)
    for (double &v : values) v /= sum;
}

// A leaf counts as 1. The node must not be null; depth() answers 0 for an empty tree before it
// gets here.
std::int32_t depthOf(const BnNode *node) {
  std::int32_t deepest = 0;
  for (const BnNode *child : node->children) {
    const std::int32_t d = depthOf(child);
    if (d > deepest) deepest = d;
  }
  return deepest + 1;
}

}  // namespace bn_tree

BnTree::BnTree() = default;

BnTree::BnTree(const BnTree &other) { copyFrom(other); }

BnTree &BnTree::operator=(const BnTree &other) {
  // copyFrom clears the target first, so assigning a tree to itself would destroy the source.
  if (this != &other) copyFrom(other);
  return *this;
}

BnTree::~BnTree() = default;

void BnTree::clear() {
  // The list owns the nodes, so root would dangle if it were not reset with it.
  nodes.clear();
  root = nullptr;
}

void BnTree::copyFrom(const BnTree &other) {
  clear();
  // A copy taken between setting evidence and propagating still has its propagation to do.
  pending = other.pending;
  kind = other.kind;
  nodeCount = other.nodeCount;
  name = other.name;
  if (other.root != nullptr) root = copyNode(*other.root, nullptr);
}

// Copies a subtree depth first. Copying the node brings its tables along, but also pointers into
// the source tree, so parent and children are replaced at once.
BnNode *BnTree::copyNode(const BnNode &from, BnNode *parent) {
  nodes.push_back(std::make_unique<BnNode>(from));
  // Stays valid while the recursion appends to the list: growing it moves the owning pointers, not
  // the nodes.
  BnNode *const made = nodes.back().get();
  made->parent = parent;
  made->children.clear();
  for (const BnNode *child : from.children) made->children.push_back(copyNode(*child, made));
  return made;
}

// Gives 2 when the file can't be read, otherwise the code from readText.
std::int32_t BnTree::read(const std::string &path) {
  std::string text;
  if (orvReadTextFile(path, text) != OrvTextFileStatus::read) {
    drosk_platform::writeStandardOutputLine("ERROR: could not open file " + path);
    return 2;
  }
  return readText(text);
}

// Gives 0 on success, 3 for a network that isn't "general" and 4 for a text that doesn't fit the
// format. The previous network is dropped before the first check, so it is gone even if the new
// text is refused.
std::int32_t BnTree::readText(const std::string &text) {
  using bn_tree::bounded;
  bn_tree::Words words(text);
  clear();
  if (words.valueWord() != "general") {
    drosk_platform::writeStandardOutputLine("ERROR: bayes net has invalid types!");
    return 3;
  }
  kind = kGeneral;
  const std::int32_t count = words.valueInt();
  // Every record takes characters of its own: a count beyond the text's
  // length cannot be met, and its tables are never made.
  if (!words.ok || count < 1 || static_cast<std::size_t>(count) > text.size()) return 4;
  nodeCount = count;
  std::vector<BnNode *> byIndex(static_cast<std::size_t>(count), nullptr);
  std::vector<std::vector<std::int32_t>> childIndices(static_cast<std::size_t>(count));
  for (std::int32_t record = 0; record < count; ++record) {
    const std::int32_t index = words.nextInt();
    // Each index must be in range and new. With exactly count records, every slot of byIndex is
    // therefore filled when the loop ends, and the loops below use them without null tests.
    if (!words.ok || index < 0 || index >= count || byIndex[index] != nullptr) return 4;
    nodes.push_back(std::make_unique<BnNode>());
    BnNode &node = *nodes.back();
    byIndex[index] = &node;
    node.index = index;
    node.name = bounded(words.valueWord());
    const std::string type = words.valueWord();
    if (type == "free") {
      node.type = BnNode::free;
    } else if (type == "dummy") {
      node.type = BnNode::dummy;
    } else if (type == "instantiated") {
      node.type = BnNode::instantiated;
    } else {
      // Only reported: the record is read on with its type left at unknown.
      drosk_platform::writeStandardOutputLine("ERROR: node " + std::to_string(index) + " has no type!");
    }
    // A negative index means that the node has no parent.
    const std::int32_t parentIndex = words.valueInt();
    if (parentIndex >= count || parentIndex == index) return 4;
    // The parent's own record comes first where its state count is needed.
    BnNode *parent = parentIndex >= 0 ? byIndex[parentIndex] : nullptr;
    // Because a parent must have been read earlier, the parent links can't form a circle. The
    // recursive walks over the tree depend on that to end.
    if (parentIndex >= 0 && parent == nullptr) return 4;
    node.parent = parent;
    // A dummy record carries no states or table, just one number for each state of its parent: the
    // finished message that it sends upwards.
    if (node.type == BnNode::dummy) {
      const std::int32_t s = parent != nullptr ? parent->stateCount : 1;
      node.parentStates = s;
      words.next();
      node.lambdaOut.resize(static_cast<std::size_t>(s));
      for (double &v : node.lambdaOut) v = words.number();
      node.piIn.assign(static_cast<std::size_t>(s), 1.0);
      node.piOutNext.assign(static_cast<std::size_t>(s), 1.0);
      node.lambdaOutNext = node.lambdaOut;
      if (!words.ok) return 4;
      continue;
    }
    const std::int32_t m = words.valueInt();
    // A node can't be its own child, so it has at most count - 1 children.
    if (m < 0 || m >= count) return 4;
    if (m >= 1) {
      // The label of the child list is present only when there are children. The indices are kept
      // for later, as the children's records come after this one.
      words.next();
      for (std::int32_t c = 0; c < m; ++c)
        childIndices[index].push_back(words.nextInt());
    }
    // The number of parent states is written only for a node with a parent; the root's table has a
    // single column.
    const std::int32_t s = parent != nullptr ? words.valueInt() : 1;
    const std::int32_t r = words.valueInt();
    // Checked before the r by s table is allocated, so a damaged number can't ask for a huge one.
    if (!words.ok || s < 1 || r < 1 || s > 4096 || r > 4096) return 4;
    node.parentStates = s;
    node.stateCount = r;
    words.next();
    for (std::int32_t k = 0; k < r; ++k) node.stateNames.push_back(bounded(words.next()));
    words.next();
    node.cpt.assign(static_cast<std::size_t>(r), std::vector<double>(static_cast<std::size_t>(s), 0.0));
    // The text gives the table by parent state: r probabilities for one j, then a word that is
    // skipped.
    for (std::int32_t j = 0; j < s; ++j) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < r; ++k) sum += node.cpt[k][j] = words.number();
      words.next();
      // A sum that is off is reported but not refused; the column is rescaled all the same. 0.33
      // three times adds up to 0.99, which prints the message and then becomes a third each.
      if (std::fabs(sum - 1.0) > 0.005)
        drosk_platform::writeStandardOutputLine("ERROR: " + node.name + "Pij j = " + std::to_string(j) +
                                                " adds up to " + bn_tree::decimal(sum) + ", not 1.0!");
      // A row of zeros stays as it is rather than turning into NaN.
      if (sum != 0.0)
        for (std::int32_t k = 0; k < r; ++k) node.cpt[k][j] /= sum;
    }
    // A lambda of ones is neutral in a product, so a node without evidence below it favours no
    // state.
    node.lambda.assign(static_cast<std::size_t>(r), 1.0);
    node.pi.assign(static_cast<std::size_t>(r), 0.0);
    node.belief.assign(static_cast<std::size_t>(r), 0.0);
    node.piIn.assign(static_cast<std::size_t>(s), 1.0);
    node.lambdaOut.assign(static_cast<std::size_t>(s), 1.0);
    node.piOutNext.assign(static_cast<std::size_t>(s), 1.0);
    node.lambdaOutNext.assign(static_cast<std::size_t>(s), 1.0);
    if (parent == nullptr)
      for (std::int32_t k = 0; k < r; ++k) node.belief[k] = node.cpt[k][0];
    // An instantiated node has one more list, which replaces belief, lambda and pi set up just
    // above.
    if (node.type == BnNode::instantiated) {
      words.next();
      for (std::int32_t k = 0; k < r; ++k) node.belief[k] = node.lambda[k] = node.pi[k] = words.number();
    }
    if (!words.ok) return 4;
  }
  // Child links, each child under the parent that names it; a child whose
  // own record names another parent is a file that does not fit.
  for (std::int32_t i = 0; i < count; ++i)
    for (std::int32_t c : childIndices[i]) {
      if (c < 0 || c >= count || byIndex[c]->parent != byIndex[i]) return 4;
      byIndex[i]->children.push_back(byIndex[c]);
    }
  for (BnNode *node : byIndex)
    if (node->type == BnNode::dummy && node->parent != nullptr &&
        static_cast<std::int32_t>(node->lambdaOut.size()) != node->parent->stateCount)
      return 4;
  // Node 0 is the root wherever its record stands in the text, and it must have no parent.
  root = byIndex[0];
  if (root->parent != nullptr) return 4;
  return 0;
}

// With duplicate names the first in preorder wins; the walk itself still runs to its end. Null if
// there is none.
BnNode *BnTree::findNode(const std::string &nodeName) const {
  BnNode *found = nullptr;
  bn_tree::preorder(root, [&](BnNode &node) {
    if (found == nullptr && node.name == nodeName) found = &node;
  });
  return found;
}

// Gives 0 on success, 1 for an unknown node, 3 when the network or the node's type doesn't allow
// the change, 4 for unsuitable values and 5 for an unknown kind of evidence. When retracting,
// values and count are outputs too: the old evidence is handed back in them.
std::int32_t BnTree::setEvidence(const std::string &nodeName, double *values, std::int32_t &count,
                                 std::int32_t evidenceKind) {
  if (kind != kGeneral) return 3;
  BnNode *const node = findNode(nodeName.substr(0, kNameLength));
  if (node == nullptr) return 1;
  const std::int32_t r = node->stateCount;
  const std::int32_t s = node->parentStates;
  std::int32_t result = 5;
  if (evidenceKind == kLikelihood) {
    // Hard evidence must be retracted before a likelihood can take its place.
    if (node->type == BnNode::instantiated) return 3;
    if (r < 1 || count != r || values == nullptr) return 4;
    // As a dummy the node is skipped by propagate, so the message worked out here stays fixed
    // until the evidence is retracted.
    node->type = BnNode::dummy;
    node->lambda.assign(values, values + r);
    node->lambdaOut.assign(static_cast<std::size_t>(s), 0.0);
    node->piIn.assign(static_cast<std::size_t>(s), -1.0);
    // Weighs each parent state by how well it explains the likelihood. With P(k|0) = 0.9, 0.1 and
    // P(k|1) = 0.2, 0.8, the values 1 and 0.5 give 0.95 and 0.6.
    for (std::int32_t j = 0; j < s; ++j)
      for (std::int32_t k = 0; k < r; ++k) node->lambdaOut[j] += node->cpt[k][j] * values[k];
    node->lambdaOutNext = node->lambdaOut;
    result = 0;
  } else if (evidenceKind == kHard) {
    if (count != 1 || values == nullptr) return 4;
    // The state number arrives as a double and its fraction is dropped: 1.7 selects state 1. The
    // negated test that follows also refuses NaN, for which each comparison is false.
    const double t = std::trunc(values[0]);
    // A state the node does not have would be written past its tables.
    if (!(t >= 0.0 && t < r)) return 4;
    node->type = BnNode::instantiated;
    for (std::int32_t k = 0; k < r; ++k) node->belief[k] = node->pi[k] = node->lambda[k] = k == t ? 1.0 : 0.0;
    result = 0;
  } else if (evidenceKind == kRetract) {
    if (node->type == BnNode::dummy) {
      // For a dummy the message to the parent is returned, one entry per parent state, so the room
      // needed is s and not the r values that set the likelihood.
      if (values == nullptr || count < s) return 4;
      for (std::int32_t j = 0; j < s; ++j) values[j] = node->lambdaOut[j];
      count = s;
    } else if (node->type == BnNode::instantiated) {
      if (values == nullptr || count < 1) return 4;
      // Returns the number of the state whose belief is exactly 1, or 0 if there is none.
      std::int32_t state = 0;
      for (std::int32_t k = 0; k < r; ++k)
        if (node->belief[k] == 1.0) state = k;
      values[0] = state;
      count = 1;
    } else {
      return 3;
    }
    // Once free, the node has its lambda rebuilt from its children in the next propagation.
    node->type = BnNode::free;
    result = 0;
  }
  // A refused call leaves the pending mark as it was, so it causes no new propagation.
  if (result == 0) pending = 1;
  return result;
}

std::int32_t BnTree::depth() const { return root != nullptr ? bn_tree::depthOf(root) : 0; }

void BnTree::propagate() {
  using bn_tree::normalise;
  using bn_tree::preorder;
  if (pending == 0 || root == nullptr) return;
  // Messages move one level per cycle. In a tree of depth d two leaves are at most 2 * (d - 1)
  // links apart, so evidence reaches every level: a chain of 3 nodes runs 6 cycles where 4 links
  // would be the longest way.
  const std::int32_t cycles = 2 * depth();
  for (std::int32_t cycle = 0; cycle < cycles; ++cycle) {
    // First pass: each node works out lambda, pi and belief from the messages committed in the
    // previous cycle.
    preorder(root, [](BnNode &node) {
      if (node.type == BnNode::dummy) return;
      const std::size_t r = static_cast<std::size_t>(node.stateCount);
      // Only a free node takes lambda from its children; an instantiated one keeps the 0 and 1
      // entries of its evidence.
      if (node.type == BnNode::free) {
        node.lambda.assign(r, 1.0);
        for (const BnNode *child : node.children)
          for (std::size_t k = 0; k < r && k < child->lambdaOut.size(); ++k) node.lambda[k] *= child->lambdaOut[k];
      }
      for (std::size_t k = 0; k < r; ++k) {
        if (node.parent == nullptr) {
          node.pi[k] = node.cpt[k][0];
        } else {
          node.pi[k] = 0.0;
          for (std::size_t j = 0; j < node.piIn.size(); ++j) node.pi[k] += node.cpt[k][j] * node.piIn[j];
        }
      }
      if (node.parent != nullptr) normalise(node.pi);
      // The belief joins what comes from above with what comes from below: pi 0.5, 0.5 and lambda
      // 0.9, 0.3 give 0.45, 0.15, normalised to 0.75, 0.25.
      for (std::size_t k = 0; k < r; ++k) node.belief[k] = node.pi[k] * node.lambda[k];
      normalise(node.belief);
    });
    // Second pass: prepares the message to the parent, summing over the node's own states for each
    // parent state. It isn't visible to the parent yet.
    preorder(root, [](BnNode &node) {
      if (node.type == BnNode::dummy || node.parent == nullptr) return;
      for (std::size_t j = 0; j < node.lambdaOutNext.size(); ++j) {
        node.lambdaOutNext[j] = 0.0;
        for (std::size_t k = 0; k < node.lambda.size(); ++k) node.lambdaOutNext[j] += node.lambda[k] * node.cpt[k][j];
      }
    });
    preorder(root, [](BnNode &node) {
      if (node.type == BnNode::dummy) return;
      // Third pass: the message to a child leaves out what that same child sent, as its own
      // evidence would otherwise come back to it and be counted twice.
      for (BnNode *child : node.children) {
        std::vector<double> message(node.pi);
        for (const BnNode *other : node.children)
          if (other != child)
            for (std::size_t k = 0; k < message.size() && k < other->lambdaOut.size(); ++k)
              message[k] *= other->lambdaOut[k];
        normalise(message);
        child->piOutNext = message;
      }
    });
    // Last pass: commits the prepared messages. Keeping this apart makes every node in a cycle
    // work from the same state, so the order of the visits doesn't matter.
    preorder(root, [](BnNode &node) {
      if (node.type == BnNode::dummy) return;
      if (node.parent != nullptr) node.lambdaOut = node.lambdaOutNext;
      for (BnNode *child : node.children) child->piIn = child->piOutNext;
    });
  }
  // Further calls return at once until setEvidence succeeds again.
  pending = 0;
}
