#pragma once

#include "IemMatrix.h"

// The small matrix operations behind the least-squares circle fit.

// Throws IemError "DIMENSION MISMATCH IN matrixMultiply" when A's columns
// and B's rows differ.
IemMatrix matrixMultiply(const IemMatrix &A, const IemMatrix &B);
IemMatrix transpose(const IemMatrix &A);
// -1 when A is not 3 x 3, else 1 when |det A| < epsilon and 0 when not.
int isNearlySingular3(const IemMatrix &A, double epsilon);
