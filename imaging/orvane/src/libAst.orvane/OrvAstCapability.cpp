/*
 * Forwards analysis and export of a scene's tone gains to the implementation behind the facade,
 * and answers with unusable() when there is none. A successful analysis with a tone table has to
 * come before an export.
 */
#include "OrvAstCapability.h"

#include "OrvAstDPI.h"
#include "orvAcquireCapability.h"
#include "orvInstallPlainFolder.h"

namespace orv_ast_capability {

const char *const kOrvAstCapabilityFile = "src\\libAst.orvane\\OrvAstCapability";

const OrvToneCapabilityRow &astRow() { return *orvToneCapability("OrvAstCapability"); }

}  // namespace orv_ast_capability

using orv_ast_capability::astRow;
using orv_ast_capability::kOrvAstCapabilityFile;

OrvErrorPtr OrvAstCapability::initialize() {
  return orvInstallPlainFolder<OrvAstDPI>(
      "ast", "ast", {"OrvAstCapabilty::initialize", kOrvAstCapabilityFile, "Can't find install directory!"});
}

OrvErrorPtr OrvAstCapability::acquire(OrvScenePtr scene, const std::string &name,
                                      DroskSmartPtr<OrvAstCapability> &capability) {
  // A facade made here gets no record, so its implementation looks the settings up through the
  // scene.
  return orvAcquireCapability(
      scene.get(), name, capability, {"OrvAstCapability::acquire", kOrvAstCapabilityFile, "OrvAstCapability"},
      [&] { return new (std::nothrow) OrvAstCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvAstCapability"));
}

OrvAstCapability::OrvAstCapability(OrvScenePtr scene, const std::string &name, const OrvAstParams *params)
    : OrvToneCapability(astRow(), scene, name, params) {
  // The implementation may be absent, hence the test before the link back to this facade is set.
  if (implementation() != nullptr) implementation()->tagHeader = this;
}

OrvAstCapability::~OrvAstCapability() = default;

OrvErrorPtr OrvAstCapability::analyze(OrvScenePtr scene, const std::int16_t *toneLut) {
  const OrvErrorPtr error = implementation() != nullptr ? implementation()->analyze(scene, this, toneLut) : unusable();
  // Overwritten on each call, so a failed repeat clears the mark of an earlier success.
  isAnalysisComplete = error == orvNoError;
  return error;
}

OrvErrorPtr OrvAstCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return implementation() != nullptr ? implementation()->exportPack(pack) : unusable();
}
