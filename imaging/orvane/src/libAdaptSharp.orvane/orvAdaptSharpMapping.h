// The adaptive-sharpening choice of parameter file per scene: the rules of
// "adaptSharp.map" in a process-wide key selector, consulted under its own
// lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvAdaptSharpMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
};

// The process's one adaptive-sharpening mapping, made on first use.
OrvAdaptSharpMapping &orvAdaptSharpMapping();
