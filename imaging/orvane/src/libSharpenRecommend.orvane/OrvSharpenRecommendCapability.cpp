/*
 * Puts a per-scene facade in front of the sharpening implementation and passes calls on to it. A
 * facade is found or made by acquire, and its constructor builds the implementation. Analysis,
 * export and the getters first ask usable() whether construction succeeded, then forward through
 * body(). The facade itself keeps track of whether the latest analysis succeeded, while
 * coefficients and result stay in the implementation, from where print fetches them through the
 * getters.
 */
#include "OrvSharpenRecommendCapability.h"

#include <new>

#include "OrvSharpenRecommendCapabilityImpl.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallMappedFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_sharpen_recommend_capability {

const char *const kOrvSharpenRecommendCapabilityFile =
    "src\\libSharpenRecommend.orvane\\OrvSharpenRecommendCapability";

// The line recorded is the one in this function, whichever step failed, so the function name and
// the wrapped error tell more about the origin than the line does.
OrvErrorPtr withContext(OrvErrorPtr error, const char *function) {
  return orvPropagateError(error, function, kOrvSharpenRecommendCapabilityFile, __LINE__);
}

}  // namespace orv_sharpen_recommend_capability

using orv_sharpen_recommend_capability::kOrvSharpenRecommendCapabilityFile;

OrvErrorPtr OrvSharpenRecommendCapability::initialize() {
  return orvInstallMappedFolder<OrvSharpenRecommendCapabilityImpl>(
      "sharpenRecommend", {"OrvSharpenRecommendCapability::initialize", kOrvSharpenRecommendCapabilityFile});
}

OrvErrorPtr OrvSharpenRecommendCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                                   DroskSmartPtr<OrvSharpenRecommendCapability> &capability) {
  OrvAcquireForm form;
  form.namesBadAlloc = true;
  // Registration and lookup errors get the same wrapper and so look alike in their added context.
  form.wrapRegistration = orv_sharpen_recommend_capability::withContext;
  form.wrapLookup = orv_sharpen_recommend_capability::withContext;
  // The factory lambda captures scene and name by reference, so it must not outlive this call.
  // With std::nothrow a failed allocation gives a null pointer instead of an exception; exceptions
  // from the constructor itself are unaffected.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvSharpenRecommendCapability::acquire", kOrvSharpenRecommendCapabilityFile, "OrvSharpenRecommendCapability"},
      [&] { return new (std::nothrow) OrvSharpenRecommendCapability(scene, name); }, form);
}

OrvSharpenRecommendCapability::OrvSharpenRecommendCapability(const OrvScenePtr &scene, const std::string &) {
  orvConstructFacade(*this,
                     {"OrvSharpenRecommendCapability::OrvSharpenRecommendCapability",
                      kOrvSharpenRecommendCapabilityFile, "OrvSharpenRecommendCapabilityImpl"},
                     OrvFacadeCatch::badAllocThenCatchAll,
                     [&] { return new (std::nothrow) OrvSharpenRecommendCapabilityImpl(scene); });
}

OrvSharpenRecommendCapability::~OrvSharpenRecommendCapability() = default;

// The cast needs the complete implementation type, which the header only declares. It does no
// check at run time, so impl has to be null or point to exactly this kind of implementation.
OrvSharpenRecommendCapabilityImpl *OrvSharpenRecommendCapability::body() const {
  return static_cast<OrvSharpenRecommendCapabilityImpl *>(impl);
}

OrvErrorPtr OrvSharpenRecommendCapability::usable(const char *function) const {
  // The stored status comes first, so a failed construction reports its own cause and not the
  // general NULL message below.
  if (OrvErrorPtr status = getError(); status != orvNoError) return status;
  if (body() == nullptr)
    return OrvError::create(1, function, "SharpenRecommend Capability implementation is NULL",
                            kOrvSharpenRecommendCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvSharpenRecommendCapability::analyze(const OrvScenePtr &scene, double resampleFactor,
                                                   std::int32_t shadowDelta, double balance) {
  const char *const function = "OrvSharpenRecommendCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvSharpenRecommendCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(scene, resampleFactor, shadowDelta, balance);
  });
  // Set from the outcome of the whole guarded call, so a failing analysis also clears the flag
  // left by an earlier successful one.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvSharpenRecommendCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  // Errors carry the name "export", not exportPack, which matters when searching for the source of
  // a message.
  const char *const function = "OrvSharpenRecommendCapability::export";
  return orvGuard({function, kOrvSharpenRecommendCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->exportPack(pack);
  });
}

OrvErrorPtr OrvSharpenRecommendCapability::getParams(OrvSharpenRecommendParams &params) {
  const char *const function = "OrvSharpenRecommendCapability::getParams";
  return orvGuardPlain({function, kOrvSharpenRecommendCapabilityFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->getParams(params);
  });
}

OrvErrorPtr OrvSharpenRecommendCapability::getResults(OrvSharpenRecommendResults &results) {
  // The analysed flag is not consulted: before a successful analysis the caller gets whatever the
  // implementation holds at that time.
  if (OrvErrorPtr error = usable("OrvSharpenRecommendCapability::getResults"); error != orvNoError) return error;
  return body()->getResults(results);
}

std::ostream &OrvSharpenRecommendCapability::print(std::ostream &stream) {
  stream << "#Begin " << "OrvSharpenRecommendCapability" << "Version = " << "04.01" << "\n";
  OrvSharpenRecommendParams params;
  // The stream already has the "#Begin" line at this point. On failure "Error!" takes the place of
  // the remaining text, so such a block has no "#End" line.
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  stream << params;
  OrvSharpenRecommendResults results;
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  return stream << results << "#End OrvSharpenRecommendCapability\n";
}
