// The mean of the two largest of three values, truncated toward zero; the
// colour-negative scene analysis takes it of the three black points.
#pragma once

#include <cstdint>

std::int32_t meanOfTwoLargest(std::int16_t a, std::int16_t b, std::int16_t c);
