// One node of a skin-region belief network: its states, its table of
// probabilities given its parent's state, and the messages that the
// propagation passes between it and its parent and children.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BnNode {
  enum Type : std::int32_t { unknown = 0, free = 10, dummy = 11, instantiated = 12 };

  // At most 79 characters, as the file's words are read.
  std::string name;
  std::int32_t index = 0;
  BnNode *parent = nullptr;
  // Held by the network, which owns every node.
  std::vector<BnNode *> children;
  // Own states r (0 for a node read as dummy) and the parent's s (1 for
  // the root).
  std::int32_t stateCount = 0;
  std::int32_t parentStates = 1;
  std::vector<std::string> stateNames;
  std::vector<double> belief;
  // cpt[k][j] = P(own state k | parent state j); column 0 of the root is
  // its prior.
  std::vector<std::vector<double>> cpt;
  Type type = unknown;
  std::vector<double> lambda;
  std::vector<double> pi;
  // Messages of s entries each: from the parent, to the parent (committed),
  // and the two prepared in the running cycle.
  std::vector<double> piIn;
  std::vector<double> lambdaOut;
  std::vector<double> piOutNext;
  std::vector<double> lambdaOutNext;
};
