// Reading a three-dimensional look-up table from its text file.
//
// Line 1: node counts of the three axes and the number of outputs (a fifth
// number may follow); lines 2 to 4: the coordinates of each axis; then
// nodes2 x nodes3 x outputs lines of nodes1 values, axis 1 along a line.
// Numbers are separated by blanks or by a comma and blanks.
#pragma once

#include <string>

#include "Iem3DLut.h"

// Failures are IemErrors of the runtime's current system error category,
// "Problem opening 3dlut <path>", "Problem reading 3dlut <path>" (no or a
// bad first line: counts outside 2 .. 32767 nodes, no output, too large a
// table), "Problem reading tables coordinates from 3dlut <path>" (a
// missing or short coordinate line, or coordinates that do not increase)
// and "Problem reading tables values from 3dlut <path>" (a missing or short
// table line).
Iem3DLut iemRead3DLut(const std::string &path);
