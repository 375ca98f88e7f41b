// a to the power e for a >= 0, through the scene-balance routines' own
// logarithm and exponential, so that the host build and the emulated DLL
// compute the same bits (the runtimes' pow differ in the last place, which
// moves rounded table entries). 0^0 is 1; 0 to a negative power is +inf.
#pragma once

double imaPortablePow(double a, double e);
