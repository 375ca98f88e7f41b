#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "dcMethods.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace dc_find_capabilities {

// The capability under `key` when it is of class `Capability`.
template <class Capability>
OrvErrorPtr findOne(const OrvScenePtr &scene, const char *key, const char *notFound, const char *function,
                    const char *file, Capability *&typed, OrvCapabilityPtr &held) {
  if (OrvErrorPtr status = scene->findCapability(key, held); status != orvNoError)
    return orvPropagateError(status, function, file, __LINE__);
  typed = dynamic_cast<Capability *>(held.get());
  if (typed == nullptr) return OrvError::create(8, function, notFound, file, __LINE__);
  return orvNoError;
}

}  // namespace dc_find_capabilities

OrvErrorPtr DigitalCameraPath::findCapabilities(const OrvScenePtr &scene, bool useBalance, const char *function,
                                                const char *file, Capabilities &found) {
  using dc_find_capabilities::findOne;
  if (!scene) return OrvError::create(105, function, "Parameter scene is null.", file, __LINE__);
  OrvErrorPtr status = orvNoError;
  if (useBalance) {
    status = findOne(scene, "dsba", "DSba capability not found.", function, file, found.dsba, found.held[0]);
    if (status == orvNoError)
      status = findOne(scene, "sba", "Sba capability not found.", function, file, found.sba, found.held[1]);
  }
  if (status == orvNoError)
    status = findOne(scene, "color", "ColorAdjust capability not found.", function, file, found.color, found.held[2]);
  if (status == orvNoError)
    status = findOne(scene, "sra", "Sra capability not found.", function, file, found.sra, found.held[3]);
  if (status == orvNoError)
    status = findOne(scene, "lighting", "LightingAdjust capability not found.", function, file, found.lighting,
                     found.held[4]);
  if (status == orvNoError)
    status = findOne(scene, "sharpenAdjust", "SharpenAdjust capability not found.", function, file,
                     found.sharpenAdjust, found.held[5]);
  return status;
}
