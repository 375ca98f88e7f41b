/*
 * Keeps the constants of one code-value encoding and hands them out through virtual getters; the
 * conversions themselves come from the derived metrics, which finish with the range-held cast
 * defined here.
 */
#include "ColorMetric.h"

#include <cmath>
#include <utility>

ColorMetric::ColorMetric(std::string name, double buttonSize, double secondStep, double thirdStep,
                         double maxExposure, std::int32_t maxCodeValue, std::int32_t codeValueCount,
                         double referenceCodeValue, double gamma, double auxValue, double contrast)
    : name_(std::move(name)),
      buttonSize_(buttonSize),
      secondStep_(secondStep),
      thirdStep_(thirdStep),
      maxExposure_(maxExposure),
      maxCodeValue_(maxCodeValue),
      codeValueCount_(codeValueCount),
      referenceCodeValue_(referenceCodeValue),
      gamma_(gamma),
      auxValue_(auxValue),
      contrast_(contrast) {}

ColorMetric::~ColorMetric() = default;

void ColorMetric::steps(double &button, double &second, double &third) const {
  // Goes through the virtual getters, so an override of one step shows up here too.
  button = buttonSize();
  second = secondStep();
  third = thirdStep();
}

std::int32_t ColorMetric::truncated(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}
