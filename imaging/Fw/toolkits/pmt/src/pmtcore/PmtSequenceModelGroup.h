// A sequence: admits any of its names, each within its element's limits,
// in any order.
#pragma once

#include "PmtModelGroup.h"

class PmtSequenceModelGroup : public PmtModelGroup {
 public:
  using PmtModelGroup::PmtModelGroup;
  ZnSmartPtr<PmtModelGroup> cloneFor(PmtCompositeMetadata *owner) const override;
  bool accepts(const ptstring<char> &name) override;
  const char *getKind() const override { return "sequence"; }
};
