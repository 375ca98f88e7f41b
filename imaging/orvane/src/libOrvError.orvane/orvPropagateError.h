// How a caller passes a callee's failure on: it adds its own context to the
// very error it received (each call wraps the description in one more brace
// level, the latest outermost) and returns it.
#pragma once

#include <cstdint>

#include "OrvError.h"

// A copy of `status`; when it is an error, the function's context is added
// to it first. The shared fallback error is returned unchanged: its holders
// are on many threads and its text would grow for the life of the process.
OrvErrorPtr orvPropagateError(const OrvErrorPtr &status, const char *function, const char *file, std::int32_t line);

// Adds context with a detail text, under the same rule for the fallback.
void orvAddContext(const OrvErrorPtr &error, const char *function, const char *detail, const char *file,
                   std::int32_t line) noexcept;
