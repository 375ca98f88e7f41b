// Crout's LU decomposition with implicit (scaled) partial pivoting, and the
// matching substitution, both working on the transpose T of the square
// matrix they are given (T(i, j) is element i of row j).
#pragma once

#include <cstdint>

#include "IemMatrix.h"

// Overwrites the matrix with the factors of T's rows permuted; index[j]
// receives the row exchanged with row j. Among equally good pivots the last
// one wins; a zero pivot becomes 2^-23. A column of zeros (a row of T)
// fails with "matrix is singular". Returns the permutation's sign.
std::int32_t luDecompose(IemMatrix &matrix, std::int32_t *index);
// Solves T x = b (in T's permuted form) in place of b (n doubles).
void luBackSubstitute(double *b, const IemMatrix &matrix, const std::int32_t *index);
