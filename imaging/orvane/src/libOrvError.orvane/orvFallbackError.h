// The one error that is handed out when no error can be made (code 202,
// memory exhausted). It is made when the library is loaded; a routine that
// runs without the library's start-up code (in the emulated process) makes
// it on first need instead.
#pragma once

#include "OrvError.h"

// A new reference to the fallback error; empty only when it was never made
// and cannot be made now.
OrvErrorPtr orvFallbackError() noexcept;
// Whether `error` is the shared fallback (which nobody may rewrite: its
// holders are on many threads). Never touches the error itself.
bool orvIsFallbackError(const OrvError *error) noexcept;
