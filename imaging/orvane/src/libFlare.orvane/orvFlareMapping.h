// The flare capability's choice of parameter file per scene: the rules of
// its mapping file (flare.map) in a process-wide key selector, consulted
// under the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvFlareMapping {
  OrvKeySelector mappingKeySelector;
  DroskMutex mappingLock;
};

// The process's one flare mapping, made on first use.
OrvFlareMapping &orvFlareMapping();
