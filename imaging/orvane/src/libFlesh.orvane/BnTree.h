// A skin-region belief network: a tree of nodes read from a text file,
// judged per region by entering the region's evidence at the nodes of the
// same names and propagating messages until the root's belief is settled.
// The template read from the file is copied for every region, so evidence
// never passes from one region to another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BnNode.h"

class BnTree {
 public:
  // The kind of a network read from a "general" file.
  static constexpr std::int32_t kGeneral = 20;
  // Evidence kinds.
  static constexpr std::int32_t kRetract = 10;
  static constexpr std::int32_t kLikelihood = 11;
  static constexpr std::int32_t kHard = 12;
  // Node and state names keep at most this many characters.
  static constexpr std::size_t kNameLength = 79;

  // Empty: name "none", kind -1, no nodes.
  BnTree();
  // The nodes the root reaches, copied; the copy owns them.
  BnTree(const BnTree &other);
  BnTree &operator=(const BnTree &other);
  ~BnTree();

  // 0 success; 2 the file cannot be opened; 3 the type word is not
  // "general"; 4 the file ends early or a record does not fit the nodes
  // before it. Console lines go to the standard output.
  std::int32_t read(const std::string &path);
  // The same on a text.
  std::int32_t readText(const std::string &text);

  // 3 when the network is not of kind 20; 1 when no node has the name;
  // else the result of the evidence at the first node of that name (root
  // first, then each child's subtree): 0 entered (pending set), 3 not for
  // this node's type, 4 a count that does not fit, 5 an unknown kind.
  // A retraction writes its values back into `values`, whose capacity
  // `count` gives, and sets `count` to their number.
  std::int32_t setEvidence(const std::string &nodeName, double *values, std::int32_t &count, std::int32_t kind);
  // Runs 2 × depth cycles of message passing when evidence is pending.
  void propagate();
  std::int32_t depth() const;

  const BnNode *getRoot() const { return root; }
  BnNode *findNode(const std::string &nodeName) const;
  std::int32_t getKind() const { return kind; }
  bool isPending() const { return pending != 0; }
  const std::string &getName() const { return name; }
  std::int32_t getNodeCount() const { return nodeCount; }

 private:
  void copyFrom(const BnTree &other);
  BnNode *copyNode(const BnNode &from, BnNode *parent);
  void clear();

  std::int32_t pending = 0;
  std::int32_t kind = -1;
  BnNode *root = nullptr;
  std::int32_t nodeCount = 0;
  std::string name = "none";
  std::vector<std::unique_ptr<BnNode>> nodes;
};
