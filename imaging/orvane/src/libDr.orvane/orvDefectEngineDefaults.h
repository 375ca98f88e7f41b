// How the parameter files ask the defect engine for a kind's defaults:
// a detection set-up on a small scratch image (the engine puts the kind's
// default set in the context), and the error that names a failed call.
#pragma once

#include <cstdint>

#include "DRcontext.h"
#include "OrvError.h"

// DRinitDetect for the kind on a 5 by 10 image of 12-bit samples: no error,
// or code 1 "Can't DRinitDetect, status = <n>".
OrvErrorPtr orvDefectInitDetect(DRcontext &context, std::int32_t defectType, const char *function,
                                const char *file);

// Code 1 "Can't <call>, status = <n>".
OrvErrorPtr orvDefectEngineError(const char *call, std::int32_t status, const char *function, const char *file);
