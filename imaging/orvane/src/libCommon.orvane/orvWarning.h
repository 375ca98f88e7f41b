// A parameter that a reader passes over (a missing key, a value that does
// not read, a curve file that cannot be used) is kept at its fallback and
// said on the console, so that a wrong file does not go unnoticed.
#pragma once

#include <string>

#include "DroskPlatform.h"

inline void orvWarning(const std::string &text) { drosk_platform::writeStandardOutputLine("Warning: " + text); }
