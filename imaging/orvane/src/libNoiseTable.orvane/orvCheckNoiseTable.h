// Whether a noise table given to a noise reduction can be filtered by: its
// filters index it by every 12-bit code value, and its operand carries
// the counts as 16-bit numbers. 105 under `function`, in `file`, for a
// table without values, with fewer than 4096 code values or with counts
// past 32767.
#pragma once

#include "OrvNoiseTable.h"

OrvErrorPtr orvCheckNoiseTable(const OrvNoiseTable &table, const char *function, const char *file);
