/*
 * Holds one scene's Dei parameters, metrics and results, and puts parameter files into the engine
 * cache. installDpi stores a file under the key it is given, and the constructor looks only under
 * kParametersKey, so the two meet only when the keys match. After that the getters and setters
 * copy whole records in and out.
 */
#include "OrvDeiCapabilityImpl.h"

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvWarning.h"
#include "orvWrapError.h"

namespace orv_dei_capability_impl {

const char *const kOrvDeiCapabilityImplFile = "src\\libDei.orvane\\OrvDeiCapabilityImpl";

}  // namespace orv_dei_capability_impl

OrvDeiCapabilityImpl::OrvDeiCapabilityImpl(OrvScenePtr, const std::string &, const OrvDeiParams *params) {
  const char *const function = "OrvDeiCapabilityImpl::OrvDeiCapability::Impl";
  // What the lambda returns becomes the object's status, which is how the constructor can report a
  // missing cache.
  setStatus(orvGuardPlain({function, orv_dei_capability_impl::kOrvDeiCapabilityImplFile, __LINE__}, false,
                          [&]() -> OrvErrorPtr {
                            // Given parameters win and return early, so this way needs no cache.
                            if (params != nullptr) {
                              m_params = *params;
                              return orvNoError;
                            }
                            if (orvEngineCache == nullptr)
                              return OrvError::create(8, function, "Orvane cache does not exist.",
                                                      orv_dei_capability_impl::kOrvDeiCapabilityImplFile, __LINE__);
                            // A local record receives the cached file; only its params are kept,
                            // not its version or key.
                            OrvDeiDPI dpi;
                            if (orvEngineCache->getByKey(kParametersKey, dpi) == orvNoError) {
                              m_params = dpi.params;
                            } else {
                              // The scene goes on without Dei parameters; say so, since a file
                              // installed under another key looks installed.
                              orvWarning(std::string("no Dei parameters are installed under the key '") +
                                         kParametersKey + "': the scene's Dei has no weights and no tree");
                            }
                            // A missing key still counts as success, leaving m_params with its
                            // defaults: value 0, no weights, no nodes.
                            return orvNoError;
                          }));
}

OrvDeiCapabilityImpl::~OrvDeiCapabilityImpl() = default;

OrvErrorPtr OrvDeiCapabilityImpl::installDpi(OrvDeiDPI &dpi, const std::string &key, const std::string &) {
  const char *const wrapper = "OrvDeiCapability::installDpi";
  // The file's own error is checked first, so a file that failed to read does not reach the cache.
  if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return orvWrapError(status, wrapper);
  if (orvEngineCache == nullptr)
    return OrvError::create(8, "OrvDeiCapabilityImpl::installDpi", "Orvane cache does not exist.",
                            orv_dei_capability_impl::kOrvDeiCapabilityImplFile, __LINE__);
  // putByKey takes a token, but the constructor looks the file up by key, so the token is dropped.
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->putByKey(token, key, dpi); error != orvNoError)
    return orvWrapError(error, wrapper);
  return orvNoError;
}

OrvErrorPtr OrvDeiCapabilityImpl::getParams(OrvDeiParams &params) const {
  params = m_params;
  return orvNoError;
}

OrvErrorPtr OrvDeiCapabilityImpl::setMetricData(const OrvDeiMetricData &metrics) {
  m_metrics = metrics;
  return orvNoError;
}

OrvErrorPtr OrvDeiCapabilityImpl::getResults(OrvDeiResults &results) const {
  results = m_results;
  return orvNoError;
}

// Replaces the whole record, the values list included; m_metrics stays as setMetricData left it.
OrvErrorPtr OrvDeiCapabilityImpl::setResults(const OrvDeiResults &results) {
  m_results = results;
  return orvNoError;
}
