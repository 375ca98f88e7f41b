// The Dei value's settings: the weights of the named contributions, the
// value the tone helper's contribution is adjusted by, and the decision
// tree that says whether the Dei value applies to a scene. The record owns
// its tree.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvDecisionTree.h"
#include "OrvError.h"

struct OrvDeiWeight {
  std::string name;
  float weight = 0.0f;
};

class OrvDeiParams {
 public:
  std::int32_t nDecisionNodes() const { return static_cast<std::int32_t>(DecisionTree.nodes.size()); }

  // A tree over the Dei metric names (codes up to AGGRESSIVENESS): present,
  // and every node reachable from node 0 sound (code 1 otherwise).
  static OrvErrorPtr verifyDecisionTreee(const OrvDecisionTree &tree);
  // The subtree at node `index` alone.
  static OrvErrorPtr checkDecisionNode(std::int32_t index, const OrvDecisionTree &tree);

  float adjToneHelperDeiValue = 0.0f;
  // One per weight line of the file, in file order.
  std::vector<OrvDeiWeight> weights;
  OrvDecisionTree DecisionTree;
};

// "OrvDeiParams:", the value, one line per weight, the node count and the
// tree.
std::ostream &operator<<(std::ostream &stream, const OrvDeiParams &params);
