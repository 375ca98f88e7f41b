/*
 * Loads the debug-text parameter files into the engine cache and gives each scene a facade over an
 * implementation that takes its table from there. initialize has to run before a facade is
 * constructed for a scene whose source type has a file, or the lookup finds nothing. After
 * construction the accessors copy whole structures in or out of the implementation, once usable
 * has let them through.
 */
#include "OrvDttCapability.h"

#include <new>
#include <vector>

#include "OrvCache.h"
#include "OrvDttDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"

namespace orv_dtt_capability {

const char *const kOrvDttCapabilityFile = "src\\libDtt.orvane\\OrvDttCapability";

}  // namespace orv_dtt_capability

using orv_dtt_capability::kOrvDttCapabilityFile;

// Stops at the first failure; files put into the cache before it stay there.
OrvErrorPtr OrvDttCapability::initialize() {
  const char *const function = "OrvDttCapability::initialize";
  return orvGuard({function, kOrvDttCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvInstallFolder().empty())
      return OrvError::create(8, function, "Can't find install directory!", kOrvDttCapabilityFile, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function, "Orvane cache does not exist.", kOrvDttCapabilityFile, __LINE__);
    const std::string folder = orvParameterFolder("dtt");
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0)
      return OrvError::create(301, function, "Error opening directory", kOrvDttCapabilityFile, __LINE__);
    for (const std::string &name : names) {
      // A match at position 0 only, so this tests the prefix: dtt-srcType-digital.dpi is loaded,
      // while a name with dtt further on is skipped.
      if (name.rfind("dtt", 0) != 0) continue;
      // No separator is added here, so the folder text has to end with one.
      OrvDttDPI dpi(folder + name);
      if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return status;
      OrvCacheToken token = OrvInvalidToken;
      // The key is the bare file name without its folder, the same text that
      // OrvDttCapabilityImpl::fileOf returns. The token is not kept, as later lookups go by key.
      if (OrvErrorPtr error = orvEngineCache->putByKey(token, name, dpi); error != orvNoError) return error;
    }
    return orvNoError;
  });
}

OrvErrorPtr OrvDttCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvDttCapability> &capability) {
  return orvAcquireSceneCapability(scene, name, capability,
                                   {"OrvDttCapability::acquire", kOrvDttCapabilityFile, "OrvDttCapability"},
                                   [&] { return new (std::nothrow) OrvDttCapability(scene, name); });
}

// Only the scene decides which table is loaded; the name plays no part. A constructor can return
// no error, which is why the accessors ask usable first.
OrvDttCapability::OrvDttCapability(const OrvScenePtr &scene, const std::string &) {
  orvConstructFacade(*this, {"OrvDttCapability::OrvDttCapability", kOrvDttCapabilityFile, "OrvDttCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvDttCapabilityImpl(scene); });
}

OrvDttCapability::~OrvDttCapability() = default;

// The stored status comes first, so a failed construction reports its own cause and not merely the
// missing implementation.
OrvErrorPtr OrvDttCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "Dtt Capability implementation is NULL", kOrvDttCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvDttCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }

// On refusal the caller's structure is left as it was.
OrvErrorPtr OrvDttCapability::getParams(OrvDttParams &out) {
  if (OrvErrorPtr refused = usable("OrvDttCapability::getParams"); refused != orvNoError) return refused;
  out = body()->params;
  return orvNoError;
}

OrvErrorPtr OrvDttCapability::getResults(OrvDttResults &out) {
  if (OrvErrorPtr refused = usable("OrvDttCapability::getResults"); refused != orvNoError) return refused;
  out = body()->results;
  return orvNoError;
}

// Replaces the results as a whole. To change one field, read them with getResults, alter the field
// and set them again.
OrvErrorPtr OrvDttCapability::setResults(const OrvDttResults &in) {
  if (OrvErrorPtr refused = usable("OrvDttCapability::setResults"); refused != orvNoError) return refused;
  body()->results = in;
  return orvNoError;
}

// The opening line is written before anything is checked, so a refused facade prints that line and
// "Error!" but no closing line.
std::ostream &OrvDttCapability::print(std::ostream &stream) {
  stream << "#Begin OrvDttCapability Version = 01.01\n";
  OrvDttParams params;
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  params.print(stream) << "\n";
  OrvDttResults results;
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  results.print(stream) << "\n";
  return stream << "#End OrvDttCapability\n";
}
