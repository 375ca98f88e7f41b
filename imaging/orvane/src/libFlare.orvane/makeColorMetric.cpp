/*
 * Chooses a metric class by comparing the name in turn; each match makes a new object, and no
 * match returns a null pointer.
 */
#include "makeColorMetric.h"

#include "ColorMetricERIMM.h"
#include "ColorMetricROMM12.h"
#include "ColorMetricRPD12.h"
#include "ColorMetricSRGB.h"

ColorMetricPtr makeColorMetric(const std::string &name) {
  if (name == "RPD12") return ColorMetricPtr(new ColorMetricRPD12());
  if (name == "ERIMM12") return ColorMetricPtr(new ColorMetricERIMM());
  if (name == "ROMM12") return ColorMetricPtr(new ColorMetricROMM12());
  if (name == "SRGB") return ColorMetricPtr(new ColorMetricSRGB());
  return ColorMetricPtr();
}
