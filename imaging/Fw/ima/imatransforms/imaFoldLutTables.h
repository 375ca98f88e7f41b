// Folding a one-dimensional table into the table form of an ICC transform:
// the table's curve is composed with the record's input tables (the table
// applied first) or its output tables (the table applied last). The table
// maps 0..a to 0..a, a being 255 or 4095, and gives one curve per channel;
// channels past its last reuse its last curve.
#pragma once

#include <cstdint>
#include <vector>

#include "TamsorCms.h"

using ImaLutCurves = std::vector<std::vector<std::int32_t>>;

// Rewrites the record's input or output tables in place; ImaError 3 "Tamsor
// lut is neither 8 nor 12 bits" for a record of another kind. Each curve
// must have a + 1 entries (the caller sees to it).
void imaFoldLutTables(JxLut &record, const ImaLutCurves &curves, std::int32_t a, bool tableFirst);
