// Hot per-pixel loops compiled for the processor's 256-bit vectors beside
// the baseline, chosen once per process. Every variant rounds each
// operation as written (no contraction, no fast maths, no fused
// multiply-add), so a loop gives the same bits whichever runs: only the
// width of each step differs. The baseline x86-64 build otherwise runs the
// loops 128 bits at a time on processors that have twice that.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
// Routines written with 256-bit intrinsics under [[gnu::target("avx2")]],
// called where __builtin_cpu_supports("avx2") says so.
#define KORVEL_HAVE_WIDE_INTRINSICS 1
#include <immintrin.h>
#else
#define KORVEL_HAVE_WIDE_INTRINSICS 0
#endif

#if KORVEL_HAVE_WIDE_INTRINSICS && !defined(__SANITIZE_ADDRESS__)
// The loop compiled twice, the loader choosing the clone when the library
// is loaded. The sanitizers' runtime is not yet up when the loader runs
// those choosers, so the sanitizer build keeps one version of each loop.
#define KORVEL_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define KORVEL_WIDE_LOOP
#endif
