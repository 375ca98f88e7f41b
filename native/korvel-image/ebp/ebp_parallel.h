// Row-range and chunk loops of the EBP step on the process-wide pool.
//
// Tasks get whole ranges so that they can keep scratch rows and per-task
// counters; every reduction here adds integers, so the result is the same for
// any split and any number of threads.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include <cstddef>

namespace korvel {

// Runs task(begin, end) over disjoint ranges covering 0 .. count-1.
template <typename RangeTask>
void ebp_for_ranges(std::size_t count, std::size_t grain, RangeTask &&task) {
  if (count == 0) return;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, grain == 0 ? 1 : grain),
                    [&](const tbb::blocked_range<std::size_t> &r) { task(r.begin(), r.end()); });
}

template <typename RangeTask>
void ebp_for_rows(std::size_t rows, RangeTask &&task) {
  ebp_for_ranges(rows, 1, task);
}

// Adds up per-range totals: task(begin, end, Total &) adds into its own
// total, and the totals are merged with merge(Total &into, const Total &from).
template <typename Total, typename RangeTask, typename Merge>
Total ebp_sum_ranges(std::size_t count, std::size_t grain, const Total &zero, RangeTask &&task, Merge &&merge) {
  if (count == 0) return zero;
  return tbb::parallel_reduce(
      tbb::blocked_range<std::size_t>(0, count, grain == 0 ? 1 : grain), zero,
      [&](const tbb::blocked_range<std::size_t> &r, Total total) {
        task(r.begin(), r.end(), total);
        return total;
      },
      [&](Total a, const Total &b) {
        merge(a, b);
        return a;
      });
}

// Pixels per histogram chunk.
inline constexpr std::size_t kEbpChunkPixels = 65536;

}  // namespace korvel
