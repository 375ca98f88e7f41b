#include "OrvContrastAdjustCapabilityImpl.h"

#include <cstdio>
#include <string>

#include "orvNoError.h"

namespace orv_contrast_adjust_impl {

constexpr float kMinSlope = 0.1f;
constexpr float kMaxSlope = 10.0f;

bool isPointMode(std::int32_t mode) { return mode == COMBINE_WITH_POINT || mode == OVERRIDE_WITH_POINT; }

std::string pointText(const char *what, const OrvContrastPoint &point) {
  char text[64];
  std::snprintf(text, sizeof text, "%s(%hd, %hd).", what, point.index, point.value);
  return text;
}

std::string slopeText(const char *name, float value, const char *relation, float limit) {
  char text[160];
  std::snprintf(text, sizeof text, "The %s value(%f) is %s allowed value(%f).", name, static_cast<double>(value),
                relation, static_cast<double>(limit));
  return text;
}

bool pointInRange(const OrvContrastPoint &point, const OrvContrastAdjustParams &p) {
  return point.index >= 0 && point.index < p.lutSize && point.value >= 0 && point.value <= p.maxValue;
}

// The text of the first rule the record breaks, or empty.
std::string firstBrokenRule(const OrvContrastAdjustParams &p) {
  if (isPointMode(p.userInputMode)) {
    if (p.points.size() < 2) return "Need two points to compute LUT in _WITH_POINT mode.";
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      const OrvContrastPoint &point = p.points[i];
      if (!pointInRange(point, p) || (i > 0 && point.index < p.points[i - 1].index))
        return pointText("Invalid point: ", point);
    }
    return {};
  }
  if (!pointInRange(p.midpoint, p)) return pointText("Invalid midpoint: ", p.midpoint);
  if (p.lowInitialSlope < kMinSlope)
    return slopeText("lowInitialSlope", p.lowInitialSlope, "less than the minimum", kMinSlope);
  if (p.highInitialSlope < kMinSlope)
    return slopeText("highInitialSlope", p.highInitialSlope, "less than the minimum", kMinSlope);
  if (p.lowInitialSlope > kMaxSlope)
    return slopeText("lowInitialSlope", p.lowInitialSlope, "greater than the maximum", kMaxSlope);
  if (p.highInitialSlope > kMaxSlope)
    return slopeText("highInitialSlope", p.highInitialSlope, "greater than the maximum", kMaxSlope);
  return {};
}

}  // namespace orv_contrast_adjust_impl

using namespace orv_contrast_adjust_impl;

OrvContrastAdjustCapabilityImpl::OrvContrastAdjustCapabilityImpl(const OrvContrastAdjustParams &params)
    : m_params(params) {
  m_results.lowSlope = m_params.lowInitialSlope;
  m_results.highSlope = m_params.highInitialSlope;
  setStatus(checkParams("OrvContrastAdjustCapabilityImpl::OrvContrastAdjustCapabilityImpl", __FILE__, __LINE__));
}

OrvContrastAdjustCapabilityImpl::~OrvContrastAdjustCapabilityImpl() = default;

OrvErrorPtr OrvContrastAdjustCapabilityImpl::getParams(OrvContrastAdjustParams &params) const {
  if (&params != &m_params) params = m_params;
  return orvNoError;
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::getResults(OrvContrastAdjustResults &results) const {
  results = m_results;
  return orvNoError;
}

OrvErrorPtr OrvContrastAdjustCapabilityImpl::checkParams(const char *function, const char *file,
                                                         std::int32_t line) const {
  const std::string broken = firstBrokenRule(m_params);
  if (broken.empty()) return orvNoError;
  return OrvError::createFromString(105, function, broken, file, line);
}
