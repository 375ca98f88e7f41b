// The tone helper's settings: the edge search, the four tone ranges whose
// work its decision trees weigh, and the two trees (the tone tree and the
// Dei tree), which the record owns.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDecisionTree.h"
#include "OrvError.h"

struct OrvToneRange {
  std::int16_t from = 0;
  std::int16_t to = 0;
};

class OrvToneHelperParams {
 public:
  OrvToneHelperParams() = default;
  // Everything, texts and trees included.
  OrvToneHelperParams(const OrvToneHelperParams &other) = default;
  // The numbers and copies of both trees; the target keeps its own key and
  // version, so a record handed out by assignment shows empty texts.
  OrvToneHelperParams &operator=(const OrvToneHelperParams &other);

  std::int32_t nDecisionTreeNodes() const { return static_cast<std::int32_t>(DecisionTree.nodes.size()); }
  std::int32_t nDecisionTreeNodesDei() const { return static_cast<std::int32_t>(DeiDecisionTree.nodes.size()); }

  // A tree over the tone helper's metric names: present, and every node
  // reachable from node 0 sound (code 1 with the node's fault otherwise).
  static OrvErrorPtr verifyDecisionTree(const OrvDecisionTree &tree);
  // The subtree at node `index` alone.
  static OrvErrorPtr checkDecisionNode(std::int32_t index, const OrvDecisionTree &tree);

  std::string key;
  std::string version;
  std::int16_t maxValue = 4095;
  float thresholdMultiplier = 1.5f;
  float thresholdReductionFactor = 0.949f;
  std::int16_t minEdgeThreshold = 4;
  float minEdgeRatio = 0.1f;
  float smoothingSizeFactor = 4.0f;
  float smoothingSigma = 10.0f;
  OrvToneRange lowToneRange{600, 1149};
  OrvToneRange midLowToneRange{1150, 1549};
  OrvToneRange midHighToneRange{1550, 1849};
  OrvToneRange highToneRange{1850, 2449};
  OrvDecisionTree DecisionTree;
  OrvDecisionTree DeiDecisionTree;
};

// "OrvToneHelperParams" and one field a line, each tree one line a node.
std::ostream &operator<<(std::ostream &stream, const OrvToneHelperParams &params);
