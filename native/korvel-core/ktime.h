/*
 * Prints the wall-clock and CPU milliseconds of the enclosing scope to stderr when the KTIME
 * object is destroyed. CPU time covers all threads, so it can exceed the wall time.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <ctime>
inline double kt_cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
struct KTimeScope {
  const char *name;
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  double c0 = kt_cpu_ms();
  ~KTimeScope() {
    std::fprintf(stderr, "KT %-28s %8.2f ms  cpu %8.2f ms\n", name,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                 kt_cpu_ms() - c0);
  }
};
#define KTIME_CAT2(a, b) a##b
/* The extra step expands __LINE__ before ## pastes it. */
#define KTIME_CAT(a, b) KTIME_CAT2(a, b)
#define KTIME(n) KTimeScope KTIME_CAT(kt_, __LINE__){n}
