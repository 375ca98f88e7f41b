// The Pfd capability's way of passing on an error a step returned: a new
// error of the same code that names the caller and holds the step's whole
// message (heading and function lines included) in braces, so each level
// of wrapping adds one pair. The step's error is only read: it keeps its
// code, message and references, and the caller still releases it.
#pragma once

#include <cstdint>

#include "OrvError.h"

// Hands the new error out through `wrapped` (the caller then holds its one
// reference) and answers `wrapped`. `inner` must be a real error, never
// the empty "no error". Running out of memory while the text is built
// throws and hands nothing out.
OrvErrorPtr &wrapDroskError(OrvErrorPtr &wrapped, const OrvErrorPtr &inner, const char *function, const char *file,
                            std::int32_t line);
