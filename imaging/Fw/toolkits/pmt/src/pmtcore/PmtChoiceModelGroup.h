// A choice: admits a name only while no other alternative has an instance.
#pragma once

#include "PmtModelGroup.h"

class PmtChoiceModelGroup : public PmtModelGroup {
 public:
  using PmtModelGroup::PmtModelGroup;
  ZnSmartPtr<PmtModelGroup> cloneFor(PmtCompositeMetadata *owner) const override;
  bool accepts(const ptstring<char> &name) override;
  const char *getKind() const override { return "choice"; }
};
