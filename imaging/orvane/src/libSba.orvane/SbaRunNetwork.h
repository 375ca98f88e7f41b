// One pass of a pcode network: scaled inputs, logistic units layer by
// layer, scaled and truncated outputs.
#pragma once

#include <cstdint>

#include "SbaPcode.h"

// inputs and outputs hold the first and last layer's sizes; 0, −106 or
// −107 when working storage fails, −108 when the counts differ.
std::int32_t SbaRunNetwork(const SbaNetwork &network, std::int32_t inputCount, const std::int32_t *inputs,
                           std::int32_t outputCount, std::int32_t *outputs);
