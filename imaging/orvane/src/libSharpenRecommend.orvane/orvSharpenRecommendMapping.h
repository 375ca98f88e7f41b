// The sharpening recommendation's choice of parameter file per scene: the
// rules of "sharpenRecommend.map" in a process-wide key selector, read
// under its own lock.
#pragma once

#include "DroskMutex.h"
#include "OrvKeySelector.h"

struct OrvSharpenRecommendMapping {
  OrvKeySelector keySelector;
  DroskMutex lock;
};

// The process's one sharpening-recommendation mapping, made on first use.
OrvSharpenRecommendMapping &orvSharpenRecommendMapping();
