// The noise estimation's choice of parameter file per scene: the rules of
// "ane.map" in a process-wide key selector, read under its own lock, and
// whether the folder has been installed.
#pragma once

#include "DroskMutex.h"
#include "OrvInitializedFlag.h"
#include "OrvKeySelector.h"

struct OrvAneMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
  OrvInitializedFlag installed;
};

// The process's one noise-estimation mapping, made on first use.
OrvAneMapping &orvAneMapping();
