/*
 * Forwards analysis and export for a scene to the implementation object, running both through
 * guarded under the method's name. A table has to be analysed successfully before an export can
 * yield a pack. The capability's fixed properties come from a row looked up by name.
 */
#include "OrvCitrasCapability.h"

#include "OrvCitrasDPI.h"
#include "orvAcquireCapability.h"
#include "orvInstallPlainFolder.h"

namespace orv_citras_capability {

const char *const kOrvCitrasCapabilityFile = "src\\libCitras.orvane\\OrvCitrasCapability";

// The name must be one that orvToneCapability knows, because the result is dereferenced at once.
const OrvToneCapabilityRow &citrasRow() { return *orvToneCapability("OrvCitrasCapability"); }

}  // namespace orv_citras_capability

using orv_citras_capability::citrasRow;
using orv_citras_capability::kOrvCitrasCapabilityFile;

OrvErrorPtr OrvCitrasCapability::initialize() {
  return orvInstallPlainFolder<OrvCitrasDPI>(
      "citras", "citras",
      {"OrvCitrasCapabilty::initialize", kOrvCitrasCapabilityFile, "Can't find install directory!"});
}

OrvErrorPtr OrvCitrasCapability::acquire(OrvScenePtr scene, const std::string &name,
                                         DroskSmartPtr<OrvCitrasCapability> &capability) {
  // The facade is created with no record, the case in which the implementation takes its settings
  // from the scene.
  return orvAcquireCapability(
      scene.get(), name, capability, {"OrvCitrasCapability::acquire", kOrvCitrasCapabilityFile, "OrvCitrasCapability"},
      [&] { return new (std::nothrow) OrvCitrasCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvCitrasCapability"));
}

OrvCitrasCapability::OrvCitrasCapability(OrvScenePtr scene, const std::string &name, const OrvCitrasParams *params)
    : OrvToneCapability(citrasRow(), scene, name, params) {
  // Skipped when no implementation was made.
  if (implementation() != nullptr) implementation()->tagHeader = this;
}

OrvCitrasCapability::~OrvCitrasCapability() = default;

OrvErrorPtr OrvCitrasCapability::analyze(OrvScenePtr scene, std::int32_t count, const std::int16_t *table) {
  const OrvErrorPtr error = guarded("analyze", [&] { return implementation()->analyze(scene, count, table); });
  // True means that the call succeeded, not that a table is held: a null table also succeeds, and
  // exportPack then still refuses.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvCitrasCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}
