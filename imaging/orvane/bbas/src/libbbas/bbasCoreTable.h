// The core table of the edge masks: 2251 values indexed by a squared
// gradient index, `near` up to a knee, a cosine fall to `far` at `core`,
// then `far`. Each mask builder keeps its own value of pi, hence the
// argument.
#pragma once

#include <cstdint>

#include "IemLinearArray.h"

constexpr std::int32_t kBBASCoreTableSize = 2251;

// A core below 1 counts as 1, one above 2250 as 2250.
IemLinearArray bbasCoreTable(std::int32_t core, std::int32_t far, std::int32_t near, double pi);
