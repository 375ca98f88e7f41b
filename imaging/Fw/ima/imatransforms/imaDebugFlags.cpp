/*
 * Keeps the switches in one atomic word; relaxed access makes each read and write whole but orders
 * no other memory.
 */
#include "imaDebugFlags.h"

#include <atomic>

namespace ima_debug_flags {

std::atomic<std::uint32_t> flags{0};

}  // namespace ima_debug_flags

std::uint32_t imaDebugFlags() { return ima_debug_flags::flags.load(std::memory_order_relaxed); }

void setImaDebugFlags(std::uint32_t value) { ima_debug_flags::flags.store(value, std::memory_order_relaxed); }
