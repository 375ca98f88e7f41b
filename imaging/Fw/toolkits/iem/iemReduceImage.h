// Repeated halving of an image by 2 x 2 block means.
#pragma once

#include <cstdint>

#include "IemImage.h"

// At most maxSteps halvings, stopping at the first image of minRows rows
// or fewer (the columns play no part); the input itself when it has
// minRows rows or fewer already, or when maxSteps is 0 or below.
IemImage iemReduceImage(const IemImage &in, std::int32_t maxSteps, std::int32_t minRows);
