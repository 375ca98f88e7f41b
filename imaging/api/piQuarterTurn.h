// The turns the rotate exports perform: 0, 90 (clockwise), 180 and 270
// (counter-clockwise) degrees. Any other angle is refused before a graph is
// built, so the host's planes stay as they were: a turn that is not a
// quarter-turn multiple would otherwise leave them with swapped sides or
// turned the wrong way.
#pragma once

#include <cstdint>

// Throws an ImaError naming the angle and the export's source file.
void piRequireQuarterTurn(std::int32_t angle, const char *file);
