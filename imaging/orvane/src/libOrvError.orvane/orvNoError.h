// The value that means success: the empty error handle, constant-initialised
// so that it is empty from load on, start-up code or not. Results are
// compared with it by pointer.
#pragma once

#include "OrvError.h"

extern const OrvErrorPtr orvNoError;
