// The preference parameters of a parameter set: the aim, offsets and
// slopes, the colour gain, and the density correction's limits and balance
// point in N units. `sectorTable` is recorded as the 32-bit word the record
// holds (the preference never reads it).
#pragma once

#include <cstdint>

#include "SbaParams.h"
#include "SbaRecords.h"

SbaPrefsRecord sbaPrefsRecordOf(const SbaParams &params, const void *sectorTable);
