// A sequence or choice of a definition: the records declared in it, in the
// order added (not owned).
#pragma once

#include <vector>

#include "PmtBaseOrder.h"

class PmtOrderGroup : public PmtBaseOrder {
 public:
  using PmtBaseOrder::PmtBaseOrder;

  void addChild(PmtBaseOrder *child) override { children.push_back(child); }

  std::vector<PmtBaseOrder *> children;
};
