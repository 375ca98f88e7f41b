// The index from `first` to `last` where v[i + 2] + v[i − 2] − 2 v[i] is
// largest (the first on ties): the knee of a falling histogram.
#pragma once

#include <cstdint>

std::int32_t cnaFindKnee(const float *v, std::int32_t first, std::int32_t last);
