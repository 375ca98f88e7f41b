// The noise estimator's robust sigma of one residual histogram: bins
// 0 .. binCount - 1 with residual 0 at binCount / 2. Each side is measured
// out to its second empty bin, then again inside alpha times its own
// sigma; the two clipped sides are blended by how far the mean leans to
// one of them. Sigma 0 for a histogram with nothing off the centre.
#pragma once

#include <cstdint>

double aneRobustSigma(const std::int64_t *counts, std::int32_t binCount, double alpha);
