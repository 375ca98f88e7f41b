// Blocked pairwise summation: low rounding error on long lists and a fixed
// order of additions, so a sum is the same on every run and every machine.
#pragma once

#include <cstddef>

namespace korvel {

float pairwise_sum32(const float *values, std::size_t n);
double pairwise_sum64(const double *values, std::size_t n);

}  // namespace korvel
