// Scene balance's choice of parameter file per scene: the rules of its
// mapping file (sba.map) in a process-wide key selector, consulted under
// the selector's own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"
#include "OrvSbaDPI.h"
#include "OrvSceneContext.h"

struct OrvSbaMapping {
  OrvKeySelector mappingKeySelector;
  DroskMutex mappingLock;
};

// The process's one scene-balance mapping, made on first use.
OrvSbaMapping &orvSbaMapping();

// Fills `dpi` from the cache with the parameter file the mapping selects
// for the context's values.
OrvErrorPtr selectSbaDpi(OrvSceneContextPtr context, OrvSbaDPI &dpi);
