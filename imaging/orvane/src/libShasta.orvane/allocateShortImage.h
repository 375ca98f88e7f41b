// The 16-bit images of the Shasta analysis: `planes` planes of rows x cols,
// owned by the image (released with its last handle). At most three
// planes; more is "Depth mismatch". No memory: "Couldn't allocate pBuffer."
#pragma once

#include <cstdint>

#include "IemTImage.h"

IemTImage<short> allocateShortImage(std::int32_t rows, std::int32_t planes, std::int32_t cols);
