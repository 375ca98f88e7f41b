// Enlarges a grid of block values by integer factors, interpolating
// linearly between block centres (block i of a factor k sits at output
// position i k + (k - 1) / 2) and extrapolating the first and last pair
// beyond them. Rows first, then each column over the rows' rounded
// results. 0 on success; -1 for a missing buffer; -3 for a buffer
// of another sample type or a size that is not positive; -4 when the
// destination's width or height is not a multiple of the source's, or the
// band counts differ. A refusal leaves the destination as it was.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"

// T is the sample type: short for the means, unsigned char for the
// weights; both buffers must hold it.
template <class T>
std::int32_t upsampleBlocks(DroskSmartPtr<ImaRectBuffer> source, DroskSmartPtr<ImaRectBuffer> destination);

extern template std::int32_t upsampleBlocks<short>(DroskSmartPtr<ImaRectBuffer>, DroskSmartPtr<ImaRectBuffer>);
extern template std::int32_t upsampleBlocks<std::uint8_t>(DroskSmartPtr<ImaRectBuffer>, DroskSmartPtr<ImaRectBuffer>);
