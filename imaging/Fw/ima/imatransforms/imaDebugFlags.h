// The library's debug switches, 0 at load: with bit 0 set, file
// recognition prints the failures it skips and the memory source says
// whether a tile shared the caller's memory or copied it, on standard output.
#pragma once

#include <cstdint>

std::uint32_t imaDebugFlags();
void setImaDebugFlags(std::uint32_t flags);
