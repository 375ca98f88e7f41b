// The digital scene balance's choice of parameter file per scene: the rules
// of its mapping file (dsba.map) in a process-wide key selector, consulted
// under the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvDSbaMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
};

// The process's one DSba mapping, made on first use.
OrvDSbaMapping &orvDSbaMapping();
