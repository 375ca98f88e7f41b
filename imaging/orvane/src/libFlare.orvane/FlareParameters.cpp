/*
 * Carries the flare settings as one value: construction, copying, the checked change of metric and
 * a text dump. Copies share the metric through its counted handle, and a record may hold no metric
 * at all, so users of the handle test it first.
 */
#include "FlareParameters.h"

#include <utility>

FlareParameters::FlareParameters(std::string key, std::string version, double flareFactor, double flareLimit,
                                 double flareBalanceCorrection, double blackPreservation, ColorMetricPtr colorMetric)
    : m_key(std::move(key)),
      m_version(std::move(version)),
      m_flareFactor(flareFactor),
      m_flareLimit(flareLimit),
      m_flareBalanceCorrection(flareBalanceCorrection),
      m_blackPreservation(blackPreservation),
      m_colorMetric(std::move(colorMetric)) {}

// Takes the seven settings; m_errorLine is not copied, here or in the assignment. A new setting
// has to be added to both, and to the dump if it should show there.
FlareParameters::FlareParameters(const FlareParameters &other)
    : m_key(other.m_key),
      m_version(other.m_version),
      m_flareFactor(other.m_flareFactor),
      m_flareLimit(other.m_flareLimit),
      m_flareBalanceCorrection(other.m_flareBalanceCorrection),
      m_blackPreservation(other.m_blackPreservation),
      m_colorMetric(other.m_colorMetric) {}

FlareParameters &FlareParameters::operator=(const FlareParameters &other) {
  if (this == &other) return *this;
  m_key = other.m_key;
  m_version = other.m_version;
  m_flareFactor = other.m_flareFactor;
  m_flareLimit = other.m_flareLimit;
  m_flareBalanceCorrection = other.m_flareBalanceCorrection;
  m_blackPreservation = other.m_blackPreservation;
  m_colorMetric = other.m_colorMetric;
  return *this;
}

std::string FlareParameters::setMetric(const ColorMetricPtr &metric) {
  // Refusing null keeps the present metric, and the parameter reader relies on the message to
  // detect an unknown metric name. The constructor does accept a null handle.
  if (metric.isNull()) return "FlareParameters::setMetric -- Can't set NULL metric";
  m_colorMetric = metric;
  return std::string();
}

// A missing metric is written as NULL, the word the parameter reader takes as no metric given.
std::ostream &operator<<(std::ostream &stream, const FlareParameters &p) {
  return stream << "#FlareParameters:\n"
                << "\tKEY = " << p.m_key << "\n"
                << "\tVERSION = " << p.m_version << "\n"
                << "\tFLARE_FACTOR = " << p.m_flareFactor << "\n"
                << "\tFLARE_LIMIT = " << p.m_flareLimit << "\n"
                << "\tBALANCE_CORRECTION = " << p.m_flareBalanceCorrection << "\n"
                << "\tBLACK_PRESERVATION = " << p.m_blackPreservation << "\n"
                << "\tCOLOR_METRIC = " << (p.m_colorMetric.isNull() ? std::string("NULL") : p.m_colorMetric->name())
                << "\n";
}
