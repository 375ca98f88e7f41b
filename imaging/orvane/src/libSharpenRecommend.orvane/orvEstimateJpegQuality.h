// The JPEG quality (as the common quality scaling names it: 50 for the
// reference luminance table, up to 100) that a 64-entry luminance
// quantisation table was made with, in the table's row order.
#pragma once

#include <cstdint>

double orvEstimateJpegQuality(const std::uint8_t (&table)[64]);
