// The argument check shared by the resampling functions: whole factors of
// at least 1 and results that a plane can address.
#pragma once

#include <cstdint>

#include "IemError.h"
#include "iemFormat.h"

// Throws "Bad argument passed to function" from `file`, `line` unless
// factors rx and cx are at least 1 and rows * rx and cols * cx fit 32 bits.
inline void iemCheckFactors(const char *function, std::int32_t rows, std::int32_t cols, std::int32_t rx,
                            std::int32_t cx, const char *file, std::int32_t line) {
  if (rx < 1 || cx < 1)
    throw IemError(IemErrBadArgument, iemFormat("%s: factors must be at least 1 (%d, %d)", function, rx, cx), file,
                   line);
  if (static_cast<std::int64_t>(rows) * rx > INT32_MAX || static_cast<std::int64_t>(cols) * cx > INT32_MAX)
    throw IemError(IemErrBadArgument, iemFormat("%s: factors (%d, %d) too large for plane (%dx%d)", function, rx, cx,
                                                rows, cols),
                   file, line);
}
