// A matrix of a trained data file: first and last column, first and last
// row, then the values row by row.
#pragma once

#include <istream>

#include "RE_Matrix.h"

// Fills m over the file's own ranges. The values are taken as they arrive
// before the matrix is made (memory follows the text). False, and m left
// empty, when a range is empty or does not fit the matrix's 16-bit bounds
// and counts, the text ends or holds a non-number first, or the cells
// can't be allocated.
bool RE_ReadMatrix(std::istream &in, RE_Matrix<double> &m);
