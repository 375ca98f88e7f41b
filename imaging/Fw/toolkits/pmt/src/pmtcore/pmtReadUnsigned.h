// The reader of unsigned values: the target starts at 0; control characters
// and blanks are skipped; a number written with a leading "-" is read and
// dropped, so it leaves 0.
#pragma once

#include <cstdint>

#include "PmtTextReader.h"

PmtTextReader &pmtReadUnsigned(PmtTextReader &stream, std::uint16_t &target);
PmtTextReader &pmtReadUnsigned(PmtTextReader &stream, std::uint32_t &target);
