// Plain tables of signed 32-bit entries applied to planes: every sample
// becomes the table entry it indexes, narrowed by keeping the element's low
// bits (an entry of 300 into a byte gives 44). A sample outside the table
// takes its first entry (below 0; a NaN too) or its last (past the end), so
// the table is never read outside its `size` entries.
#pragma once

#include <cstdint>

#include "IemPlane.h"
#include "IemTPlane.h"

// A table without entries is a "Bad argument passed to function".
IemTPlane<unsigned char> &applyLutInPlace(IemTPlane<unsigned char> &plane, const std::int32_t *table,
                                          std::int32_t size);
IemTPlane<short> &applyLutInPlace(IemTPlane<short> &plane, const std::int32_t *table, std::int32_t size);
// The sample truncated toward zero indexes the table.
IemTPlane<float> &applyLutInPlace(IemTPlane<float> &plane, const std::int32_t *table, std::int32_t size);
// `out` (at least in's rows and columns; "Dimension mismatch" otherwise)
// from the short plane `in` ("Type mismatch" for another type), which stays
// unchanged.
IemTPlane<short> &applyLut(IemTPlane<short> &out, const IemPlane &in, const std::int32_t *table, std::int32_t size);
