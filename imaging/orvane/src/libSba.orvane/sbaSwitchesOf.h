// A frame's switches from its 1100-byte information record; without one
// (null) the defaults: nothing given, lighting and flash unknown, taken
// 95-08-29 12:30.
#pragma once

#include <cstdint>

#include "SbaRecords.h"

constexpr std::uint32_t kSbaIxRecordSize = 1100;

SbaSwitches sbaSwitchesOf(const std::uint8_t *ixRecord);
