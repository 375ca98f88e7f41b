/*
 * Finds the scene's context and lets the shared mapping choose the parameter file for it. The
 * mapping's lock is handed to the selection along with the key selector, and is not taken here.
 */
#include "orvSelectAneDpi.h"

#include "OrvInitializeMapping.h"
#include "orvAneMapping.h"
#include "orvNoError.h"

namespace orv_select_ane_dpi {

const char *const kOrvSelectAneDpiFile = "src\\libAne.orvane\\orvSelectAneDpi";

}  // namespace orv_select_ane_dpi

OrvErrorPtr orvSelectAneDpi(const OrvScenePtr &scene, OrvAneDpi &dpi) {
  OrvSceneContextPtr context;
  // The result of this call is not examined; a context left null is what signals failure, for a
  // null scene as well.
  if (scene) scene->getSceneContext(context);
  if (!context)
    return OrvError::create(1, "orvSelectAneDpi", "Can't get scene context.",
                            orv_select_ane_dpi::kOrvSelectAneDpiFile, __LINE__);
  OrvAneMapping &mapping = orvAneMapping();
  return OrvInitializeMapping<OrvAneDpi>::selectDpi(context, mapping.keySelector, mapping.lock, dpi);
}
