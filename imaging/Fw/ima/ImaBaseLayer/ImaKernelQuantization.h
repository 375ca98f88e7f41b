// Turns kernels of real coefficients into the integer kernels of the
// fixed-point filters: a power-of-two scale at which the kernel fits the
// fixed-point limit, rounding that keeps the coefficients' sum (and a
// symmetric kernel symmetric), and the tables with the rounding constant
// and shift that undo the scale. Functions report failure by returning
// true and throw nothing.
#pragma once

#include <cstdint>

// Header words of an integer kernel table before its coefficients:
// rounding, 0, shift, and two words that the owning operation fills.
constexpr std::int32_t kKernelTableHeaderWords = 5;
// Header words of a packed table before its coefficient pairs: rounding,
// 0, shift, two owner words and the four range words.
constexpr std::int32_t kPackedKernelHeaderWords = 9;

long double sumOfMagnitudes(const double *values, std::int32_t n);
// Value i equals value n-1-i exactly; true below two values.
bool isSymmetricKernel(const double *values, std::int32_t n);
// Halvings that take a down to 1; 0 for 1 or less.
std::int32_t floorLog2(std::int32_t a);

// The largest power-of-two scale up to the limit (16384 for precision
// above 1, else 256) at which the scaled magnitude sum stays within it.
bool chooseKernelScale(const double *values, std::int32_t n, std::int32_t precision, std::int32_t &scale,
                       std::int32_t &scaledSum);
// A scale of 0 asks for an automatic choice, any other is used as its
// absolute value. Without coefficients only the scale check runs and
// nothing is stored.
bool quantizeKernel(const double *values, std::int32_t n, std::int32_t precision, std::int32_t &scale,
                    std::int32_t &negativeSum, std::int32_t *coefficients);
// Quantises a separable pair: the second kernel normalised to a magnitude
// sum of 1 - reserve/16384 (when allowance and reserve are not negative),
// the first carrying the rest. Integer tables (5 header words, then the
// coefficients) and packed tables (9 header words, then the pairs) are
// written only when both of a kind are given.
bool prepareSeparableKernels(const double *first, std::int32_t m, std::int32_t allowance, const double *second,
                             std::int32_t n, std::int32_t reserve, bool reverse, bool lastHigh, std::int32_t *firstTable,
                             std::int32_t *secondTable, std::uint64_t *firstPacked, std::uint64_t *secondPacked);
// One block for the two packed tables of p1 and p2 coefficient pairs, the
// first 8-byte aligned near the block's start. The caller frees the block
// with std::free.
void allocKernelBlock(std::int32_t p1, std::int32_t p2, void *&block, std::uint64_t *&firstPacked,
                      std::uint64_t *&secondPacked);
