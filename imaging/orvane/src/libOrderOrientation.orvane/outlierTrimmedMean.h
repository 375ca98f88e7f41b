// The mean of n values moved toward the mean without the largest one as
// the largest stands out from the rest: the plain mean while the spread
// measure s stays at or below 0.2, else weighted by w = (s - 0.2) * 1.25
// (not clamped at 1).
#pragma once

float outlierTrimmedMean(float mean, float max, float min, int n);
