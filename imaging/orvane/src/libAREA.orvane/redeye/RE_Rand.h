// The red-eye engine's own process-wide pseudo-random generator with the
// classic contract: values 0..32767, one sequence for the whole process,
// started once and never reseeded. The corrector's grain and the colours
// of the label debug images both draw from it. The runtimes of the two builds disagree
// on range and sequence, so the engine keeps its own to give the same grain
// on the host and in the DLL.
#pragma once

#include <cstdint>

class RE_Rand {
 public:
  static constexpr std::int32_t kMax = 32767;
  static constexpr std::uint32_t kFirstState = 1;

  // The next value of the process-wide sequence; safe to call from several
  // threads (each draw advances the sequence exactly once).
  static std::int32_t Next();
  // The sequence's state now: what a test compares before and after a run.
  static std::uint32_t State();
  // The state n draws after the given one.
  static std::uint32_t Advance(std::uint32_t state, std::uint64_t n);
  // The value a draw from the given state returns.
  static std::int32_t Value(std::uint32_t state) { return static_cast<std::int32_t>((Step(state) >> 16) & 0x7FFF); }
  static std::uint32_t Step(std::uint32_t state) { return state * 214013u + 2531011u; }
};
