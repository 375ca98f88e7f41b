/*
 * Both calls run inside orvGuard, first return the stored error or the one for a null
 * implementation, and otherwise hand over to the implementation. Only analyze also keeps its
 * outcome in the object.
 */
#include "OrvDeRenderCapability.h"

namespace orv_de_render_capability {
const char *const kOrvDeRenderCapabilityFile = "src\\libDeRender.orvane\\OrvDeRenderCapability";
}

OrvErrorPtr OrvDeRenderCapability::analyze(const OrvScenePtr &scene) {
  const char *const function = "OrvDeRenderCapability::analyze";
  const OrvErrorPtr result =
      orvGuard({function, orv_de_render_capability::kOrvDeRenderCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
        if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
        return body()->analyze(scene);
      });
  // Assigned after the guard for success and failure alike, so a failed repeat clears the flag an
  // earlier success set.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvDeRenderCapability::apply(const OrvImageData &source, OrvImageData &destination) {
  const char *const function = "OrvDeRenderCapability::apply";
  return orvGuard({function, orv_de_render_capability::kOrvDeRenderCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->apply(source, destination);
  });
}
