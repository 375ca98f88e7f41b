// The coarse tone scale (nB buckets) expanded to a table of `entries`
// values, s = entries / nB per bucket: linear within the buckets, then
// continued with the end slopes below (down to 0) and above (up to 4095).
// A single bucket carries no shape and gives the identity.
#pragma once

#include <cstdint>

void cnaExpandLut(const float *toneScale, std::int32_t nB, std::int16_t *table, std::int32_t entries);
