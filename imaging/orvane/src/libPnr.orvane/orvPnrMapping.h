// The Pnr choice of parameter file per scene: the rules of "pnr.map" in a
// process-wide key selector, consulted under its own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvPnrMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
};

// The process's one Pnr mapping, made on first use.
OrvPnrMapping &orvPnrMapping();
