// The colour-negative correction of the exports over the host's planes and
// record: the arguments a host hands in are checked before the kernel
// reads or writes through them.
#pragma once

#include <cstdint>

#include "PIColorCorrectParams.h"

// Throws an ImaError for a null record, for null planes or table with a
// picture to correct, or for planes of more than 2^31 - 1 bytes; then runs
// colNegKernel.
void piColNegCorrection(std::uint16_t *planes, std::int32_t width, std::int32_t height, PIColorCorrectParams *params,
                        const std::uint32_t *table);
