// The moving mean that smooths the Shasta secondary tables.
#pragma once

#include <cstdint>
#include <vector>

// Width 1 or fewer than 32 entries: unchanged. A width of 0 or less means
// min(N / 16, 16). With h = width / 2, entry k becomes the mean of the
// entries k - h to k + h that exist (the mean of all when h >= N); the
// means are taken over the values before smoothing.
void shastaSmooth(std::vector<double> &table, std::int32_t width);
