// One level of the two-dimensional orthonormal Haar transform, in place on
// rows x columns row-major floats (both even). Afterwards the first three
// quarters of the array hold, each as a (rows/2) x (columns/2) band:
// averages in both directions; vertical averages of horizontal differences
// (right minus left); horizontal averages of vertical differences (lower
// minus upper). The last quarter keeps scratch values.
#pragma once

#include <cstdint>

// The single-precision factor of every sum and difference.
inline constexpr float kHaarFactor = 0.7071068f;

// Leaves the array unchanged when its scratch memory can't be had. The last
// argument is accepted and ignored.
void haarStep2D(float *values, std::int32_t rows, std::int32_t columns, std::int32_t unused = 0);
