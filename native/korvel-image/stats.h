// Order statistics of float lists: interpolated percentiles, medians and the
// percentile by rank. All use selection (expected linear time), never a full
// sort, and order NaN above every number.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace korvel {

// Ascending order with NaN above every number: a strict weak order even when
// the list holds NaN. A function object, not a function: the selections and
// sorts that take it then compare inline, where through a function pointer
// every comparison was a call (a fifth of the roll neutral's time).
struct NanLastLess {
  bool operator()(float a, float b) const { return a < b || (a == a && b != b); }
};
inline constexpr NanLastLess nan_last_less{};

// Puts the value of the given rank (0 = smallest) at `values[rank]`, smaller or
// equal ones before it and larger or equal ones after it, and returns it.
float select_rank(std::span<float> values, std::size_t rank);

// The interpolated percentile at `q` percent (20 for the 20th): the straight
// line between the values of ranks floor(idx) and floor(idx) + 1, with
// idx = (n − 1) × q / 100, evaluated from the nearer end. NaN for no values.
// Reorders `values`.
float percentile(std::span<float> values, double q);
float percentile(std::vector<float> values, double q);

// The middle value, or the mean of the two middle values; NaN for no values.
// Reorders `values`.
float median(std::span<float> values);
float median(std::vector<float> values);

// The value at rank round((n − 1) × p) (halves away from zero) for a fraction p
// of 0..1; NaN for no values. Reorders `values`.
float percentile_by_rank(std::span<float> values, double p);

}  // namespace korvel
