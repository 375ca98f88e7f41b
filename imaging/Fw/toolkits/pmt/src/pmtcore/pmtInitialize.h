// Builds the built-in metadata definition once and queues the built-in
// translation table "default"; 0 once built (now or before), -1 when the
// build failed (tried again on the next call).
#pragma once

#include <cstdint>

std::int32_t pmtInitialize();

// Builds the built-in definition into the empty key's dictionaries (the
// definition loader's built-in table).
bool pmtBuildBuiltInDefinition();
