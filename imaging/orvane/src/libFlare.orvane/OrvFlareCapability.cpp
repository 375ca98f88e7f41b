/*
 * Passes one scene's flare calls to the implementation object, with analyze, apply and exportPack
 * run inside a guard that is given the call's name. The capability's row is looked up by the
 * string "OrvFlareCapability", and print takes its begin and end lines from it. A scene must be
 * analysed first: apply and exportPack use the table that analysis left in the implementation and
 * return an error while there is none.
 */
#include "OrvFlareCapability.h"

#include "orvAcquireCapability.h"

namespace orv_flare_capability {

const char *const kOrvFlareCapabilityFile = "src\\libFlare.orvane\\OrvFlareCapability";

// The name must match a row, because the pointer is dereferenced at once.
const OrvToneCapabilityRow &flareRow() { return *orvToneCapability("OrvFlareCapability"); }

}  // namespace orv_flare_capability

OrvErrorPtr OrvFlareCapability::initialize() { return OrvFlareCapabilityImpl::initialize(); }

OrvErrorPtr OrvFlareCapability::acquire(OrvScenePtr scene, const std::string &name,
                                        DroskSmartPtr<OrvFlareCapability> &capability) {
  // The object is built with null parameters, and a failed allocation reaches the helper as a null
  // pointer rather than an exception.
  return orvAcquireCapability(
      scene.get(), name, capability,
      {"OrvFlareCapability::acquire", orv_flare_capability::kOrvFlareCapabilityFile, "OrvFlareCapability"},
      [&] { return new (std::nothrow) OrvFlareCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvFlareCapability"));
}

OrvFlareCapability::OrvFlareCapability(OrvScenePtr scene, const std::string &name, const FlareParameters *params)
    : OrvToneCapability(orv_flare_capability::flareRow(), scene, name, params) {}

OrvFlareCapability::~OrvFlareCapability() = default;

OrvErrorPtr OrvFlareCapability::analyze(OrvScenePtr scene, const OrvImageData *averagePlane,
                                        const OrvImageData *sampledPlane, std::int32_t blackCodeValue,
                                        std::int32_t balanceCodeValue) {
  const OrvErrorPtr error = guarded("analyze", [&] {
    return implementation()->analyze(scene, averagePlane, sampledPlane, blackCodeValue, balanceCodeValue);
  });
  // Assigned on failure too: after a failed repeat the flag is false although the implementation
  // keeps the earlier results.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvFlareCapability::apply(OrvImageData &image) {
  return guarded("apply(OrvImageData&)", [&] { return implementation()->apply(image); });
}

OrvErrorPtr OrvFlareCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}

OrvErrorPtr OrvFlareCapability::getParams(FlareParameters &params) const {
  return orvGuardPlain({"OrvFlareCapability::getParams", orv_flare_capability::kOrvFlareCapabilityFile, __LINE__},
                       false, [&] { return OrvToneCapability::getParams(params); });
}

OrvErrorPtr OrvFlareCapability::getResults(FlareResults &results) const {
  return orvGuardPlain({"OrvFlareCapability::getResults", orv_flare_capability::kOrvFlareCapabilityFile, __LINE__},
                       false, [&] { return OrvToneCapability::getResults(results); });
}

std::ostream &OrvFlareCapability::print(std::ostream &stream) {
  stream << orvToneBeginLine(row()) << "\n";
  FlareParameters params;
  // A failed read ends the output here, without the "#End" line.
  if (getParams(params) != orvNoError) return stream << "Error!\n";
  stream << params;
  FlareResults results;
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  stream << results;
  return stream << "#End " << row().facade << "\n";
}
