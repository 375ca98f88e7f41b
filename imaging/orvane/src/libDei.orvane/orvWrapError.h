// Dei's way of passing an error on: a new error with the same code under
// the caller's function name, whose message is "{ <the error's message> }";
// the wrapped error is let go.
#pragma once

#include "OrvError.h"

OrvErrorPtr orvWrapError(OrvErrorPtr error, const char *function);
