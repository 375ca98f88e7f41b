// The small binary decision trees of the tone helper and Dei: node 0 is the
// root, an inner node compares one named scene metric with its threshold
// and names the next node for each outcome, a TERMINAL node carries the
// result. Each owner has its metric names and its own wording of the
// checks (OrvDecisionTreeOwner); the file form, the checks, the walk and
// the printed form are shared.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "OrvDecisionNode.h"
#include "OrvError.h"

struct OrvDecisionTreeOwner {
  // Metric names by code (code 0 "NONE", 1 "TERMINAL").
  const char *const *names;
  std::int32_t nameCount;
  // The highest metric code a tree of this owner may use.
  std::int32_t metricLimit;
  const char *readFunction;
  const char *verifyFunction;
  const char *nullTreeText;
  const char *checkFunction;
  // Between "In node number <i>" and "the TERMINAL node gotos are not -1.".
  const char *terminalSeparator;
};

// The tone helper's 31 names (limit 30) and Dei's 18 (limit 8).
extern const OrvDecisionTreeOwner orvToneHelperTreeOwner;
extern const OrvDecisionTreeOwner orvDeiTreeOwner;

class OrvDecisionTree {
 public:
  // The code of a name in the owner's table (exact, first match), 0 when
  // it is not there.
  static std::int32_t metricCode(const OrvDecisionTreeOwner &owner, const std::string &name);

  // Reads a tree file: comment lines, the node count, then one line per
  // node "index name threshold lessEqualGoto greaterGoto value" in index
  // order. Codes 301 (open, read, count, malformed node) and 202; `tree`
  // is changed only on success. Nodes the file leaves out stay TERMINAL.
  static OrvErrorPtr read(const std::string &path, const OrvDecisionTreeOwner &owner, OrvDecisionTree &tree);

  // The whole tree: not empty, and the subtree at node 0 sound.
  OrvErrorPtr verify(const OrvDecisionTreeOwner &owner) const;
  // The subtree at `index`: TERMINAL nodes with both gotos -1, inner nodes
  // with a supported metric and gotos to later nodes. A subtree reached by
  // several paths is checked once (the first failure is the same).
  OrvErrorPtr checkNode(std::int32_t index, const OrvDecisionTreeOwner &owner) const;

  // Walks a verified tree from node 0: at an inner node the current value
  // becomes `metricValue(code, current)`; below the threshold goes to
  // lessEqualGoto, anything else (equal, not a number) to greaterGoto.
  // Answers the index of the TERMINAL node reached.
  std::int32_t walk(const std::function<double(std::int32_t metric, double current)> &metricValue) const;

  // "<label>NULL" without nodes; else the label, a line break and one line
  // per node (index, name, threshold, the two gotos and the value in fields
  // of 4, 18, 7, 4, 4 and 4).
  void print(std::ostream &stream, const char *label, const OrvDecisionTreeOwner &owner) const;

  std::vector<OrvDecisionNode> nodes;
};
