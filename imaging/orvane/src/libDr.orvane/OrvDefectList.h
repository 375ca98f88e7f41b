// The regions that a defect capability found, with the list's number.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvDefectRegion.h"

struct OrvDefectList {
  std::int32_t listId = 0;
  std::vector<OrvDefectRegion> regions;
};
