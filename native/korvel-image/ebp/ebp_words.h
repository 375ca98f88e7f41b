#pragma once

#include <cstdint>

namespace korvel {

// The EBP kernels compute in 32-bit words as the engine's integer code does:
// these reinterpret a word between its signed and unsigned readings, so
// that wrapping sums and shifts behave as they do there instead of
// overflowing into undefined behaviour.
inline std::uint32_t u32(std::int32_t v) { return static_cast<std::uint32_t>(v); }
inline std::int32_t s32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

}  // namespace korvel
