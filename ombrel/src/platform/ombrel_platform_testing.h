// Test hooks of the host platform layer.
#pragma once

#include <cstdint>

namespace ombrel::platform {

using TickSource = uint32_t (*)();

// Replaces the millisecond clock (null restores the real one), so tests can
// give a correction a known duration without depending on timing.
void set_tick_source_for_testing(TickSource source);

}  // namespace ombrel::platform
