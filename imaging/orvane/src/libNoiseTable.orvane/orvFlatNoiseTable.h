// The table a noise reduction filters by when it is given none: 4096 code
// values and nSigmaBands bands, band i flat at sigmas[i]; bands past the
// three sigmas take the third (no entry past the three is read).
#pragma once

#include <cstdint>

#include "OrvNoiseTable.h"

// 202 "Can't create flat noise table." when the table cannot be made; a
// refused band count (0 or less) with the flat table's code and "Failed in
// {<its message> }"; each under `function`, in `file`.
OrvErrorPtr orvFlatNoiseTable(std::int16_t nSigmaBands, const float sigmas[3], const char *function, const char *file,
                              OrvNoiseTablePtr &table);
