// The flare correction's settings: how much of the measured flare to take
// out and up to what limit, how far to re-balance afterwards, how strongly
// to spare blacks, and the encoding of the images.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "ColorMetric.h"

class FlareParameters {
 public:
  FlareParameters() = default;
  FlareParameters(std::string key, std::string version, double flareFactor, double flareLimit,
                  double flareBalanceCorrection, double blackPreservation, ColorMetricPtr colorMetric);
  // The texts, the four numbers and the shared metric; the error line is
  // the reader's and stays with its record.
  FlareParameters(const FlareParameters &other);
  FlareParameters &operator=(const FlareParameters &other);

  // Replaces the metric; a missing one is refused with
  // "FlareParameters::setMetric -- Can't set NULL metric" (empty: done).
  std::string setMetric(const ColorMetricPtr &metric);

  std::string m_key = "flare-default";
  std::string m_version = "03-28-2003";
  double m_flareFactor = 0.5;
  double m_flareLimit = 3.5;
  double m_flareBalanceCorrection = 1.0;
  double m_blackPreservation = 0.0;
  ColorMetricPtr m_colorMetric;
  // The number of the file line whose value did not read, 0 otherwise.
  std::int16_t m_errorLine = 0;
};

// "#FlareParameters:" and one tab-indented line a field.
std::ostream &operator<<(std::ostream &stream, const FlareParameters &params);
