// Copying rectangles of elements between planes, converting by the
// clipping rule where the types differ (short to byte clamped to 0..255,
// float to byte or short clamped and truncated, float to float clamped to
// the finite range, widening exact). Rows go first to last and elements
// left to right, also when source and destination overlap.
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemPlane.h"

// The height x width rectangle at (rowFrom, colFrom) of inT into outT at
// (rowTo, colTo). Corners below 0 and rectangles reaching past either plane
// are "Bad argument passed to function", checked before anything is
// written; a height or width of 0 or less copies nothing.
void iemRopCopy(const IemPlane &inT, IemPlane &outT, std::int32_t rowFrom, std::int32_t colFrom, std::int32_t rowTo,
                std::int32_t colTo, std::int32_t height, std::int32_t width);
// Plane i of the source into plane i of the destination, for every source
// plane; a destination with fewer planes fails with "Depth mismatch" at its
// first missing plane (the planes before stay copied).
void iemRopCopy(const IemImage &in, IemImage &out, std::int32_t rowFrom, std::int32_t colFrom, std::int32_t rowTo,
                std::int32_t colTo, std::int32_t height, std::int32_t width);
// The whole source with its element (0, 0) at (rowTo, colTo).
void iemRopCopy(const IemPlane &inT, IemPlane &outT, std::int32_t rowTo, std::int32_t colTo);
