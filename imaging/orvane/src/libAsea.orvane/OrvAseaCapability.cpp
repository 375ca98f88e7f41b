/*
 * Gives each scene a named front to the Asea implementation: acquire finds or makes it, analyze
 * has the implementation build its tables, and exportPack hands them on. Function names, error
 * lines and the set-up form come from one capability row looked up by class name.
 */
#include "OrvAseaCapability.h"

#include "orvAcquireCapability.h"

namespace orv_asea_capability {

const char *const kOrvAseaCapabilityFile = "src\\libAsea.orvane\\OrvAseaCapability";

// The result is dereferenced at once, so a row must be registered under exactly this name.
const OrvToneCapabilityRow &aseaRow() { return *orvToneCapability("OrvAseaCapability"); }

}  // namespace orv_asea_capability

using orv_asea_capability::aseaRow;
using orv_asea_capability::kOrvAseaCapabilityFile;

OrvErrorPtr OrvAseaCapability::acquire(OrvScenePtr scene, const std::string &name,
                                       DroskSmartPtr<OrvAseaCapability> &capability) {
  // The factory uses nothrow, so a lack of memory for the object shows as a null pointer. It
  // passes no settings, which makes the implementation read the cached record.
  return orvAcquireCapability(
      scene.get(), name, capability, {"OrvAseaCapability::acquire", kOrvAseaCapabilityFile, "OrvAseaCapability"},
      [&] { return new (std::nothrow) OrvAseaCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvAseaCapability"));
}

OrvAseaCapability::OrvAseaCapability(OrvScenePtr scene, const std::string &name, const OrvAseaParams *params)
    : OrvToneCapability(aseaRow(), scene, name, params) {}

OrvAseaCapability::~OrvAseaCapability() = default;

OrvErrorPtr OrvAseaCapability::analyze(OrvScenePtr scene, std::int32_t lutSize) {
  const OrvErrorPtr error = guarded("analyze", [&] { return implementation()->analyze(scene, lutSize); });
  // Written on each call that returns, so a failed second run clears the flag left by an earlier
  // success.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvAseaCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}

std::ostream &OrvAseaCapability::print(std::ostream &stream) {
  stream << orvToneBeginLine(row()) << "\n";
  OrvAseaParams params;
  if (getParams(params) != orvNoError) return stream << row().paramsErrorLine << "\n";
  stream << params;
  OrvAseaResults results;
  results.lutSize = 4096;
  if (getResults(results) != orvNoError)
    stream << row().resultsErrorLine << "\n";
  else
    stream << results;
  return stream << "#End " << row().facade << "\n";
}
