// The Shasta capability's choice of parameter file per scene: the rules of
// its mapping file (shasta.map) in a process-wide key selector, consulted
// under the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvShastaMapping {
  OrvKeySelector mappingKeySelector;
  DroskMutex mappingLock;
};

// The process's one Shasta mapping, made on first use.
OrvShastaMapping &orvShastaMapping();
