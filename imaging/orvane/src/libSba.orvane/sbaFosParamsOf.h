// The order parameters that the balance routine and the order statistics
// read, taken from a parameter set.
#pragma once

#include "SbaParams.h"
#include "SbaRecords.h"

SbaFOSParams sbaFosParamsOf(const SbaParams &params);
