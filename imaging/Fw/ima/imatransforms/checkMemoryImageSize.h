// The geometry of caller memory that a memory sink or source is to wrap:
// width, height and bands must be positive, and bands x width x height
// samples of the type must fit the 32-bit byte arithmetic of the buffer
// (worked out in 64 bits). ImaError 9 otherwise, as the data organisation
// refuses sizes it cannot hold.
#pragma once

#include <cstdint>

#include "ImaDataType.h"

void checkMemoryImageSize(std::int32_t width, std::int32_t height, std::int32_t bands, const ImaDataType &type);
