// A sequence group of a definition.
#pragma once

#include "PmtOrderGroup.h"

class PmtOrderSequence : public PmtOrderGroup {
 public:
  PmtOrderSequence() : PmtOrderGroup(1) {}
};
