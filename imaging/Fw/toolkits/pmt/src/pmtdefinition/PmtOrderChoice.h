// A choice group of a definition.
#pragma once

#include "PmtOrderGroup.h"

class PmtOrderChoice : public PmtOrderGroup {
 public:
  PmtOrderChoice() : PmtOrderGroup(2) {}
};
