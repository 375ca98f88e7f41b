// A scene's three-way setting (0 off, 1 on, anything else automatic)
// resolved against a value that may be unknown: 0 or 1, or -1 when the
// setting is automatic and the value unknown (the state is not set).
#pragma once

#include <cstdint>

std::int32_t resolveTriStateSwitch(std::int16_t setting, bool known, bool value);
