// The AREA parameter files installed for the process, by key, with the
// mapping's key selector; both are read and changed under `dpiLock`. The
// instance count has a lock of its own: the two are never held together.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "DroskMutex.h"
#include "OrvAreaParameters.h"
#include "OrvKeySelector.h"

struct OrvAreaInstalled {
  std::map<std::string, OrvAreaParametersPtr> dpis;
  OrvKeySelector keySelector;
  DroskMutex dpiLock;
  std::int32_t instanceCount = 0;
  DroskMutex instanceLock;
};

// The process's one installation, made on first use.
OrvAreaInstalled &orvAreaInstalled();
