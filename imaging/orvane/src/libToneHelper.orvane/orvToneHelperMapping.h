// The tone helper's choice of parameter file per scene: the rules of its
// mapping file (tonehelper.map) in a process-wide key selector, consulted
// under the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvToneHelperMapping {
  OrvKeySelector mappingKeySelector;
  DroskMutex mappingLock;
};

// The process's one tone-helper mapping, made on first use.
OrvToneHelperMapping &orvToneHelperMapping();
