// The colour metric of a name as parameter files give it: "RPD12",
// "ERIMM12", "ROMM12" or "SRGB", compared exactly; none for another name.
#pragma once

#include <string>

#include "ColorMetric.h"

ColorMetricPtr makeColorMetric(const std::string &name);
