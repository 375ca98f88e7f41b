/*
 * Makes a scene's parameter pack, appends capability exports to it and has the scene's
 * capabilities collect their data. The functions run their bodies inside orvGuard and assign the
 * outcome to `error`, with failures of the calls they make passed on through orvPropagateError. A
 * pack must exist before anything is appended, so opuInitParamPack comes before
 * opuAppendParamPack, which opuExportFirstEnabled also goes through.
 */
#include "pathUtils.h"

#include <new>
#include <utility>

#include "OrvCapabilityParameterPack.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace path_utils {

const char *const kPathUtilsFile = "orvane/src/libPaths.orvane/pathUtils";

}  // namespace path_utils

void opuInitParamPack(OrvErrorPtr &error, DroskSmartPtr<OrvParameterPack> &pack) {
  using path_utils::kPathUtilsFile;
  const char *const function = "opuInitParamPack";
  error = orvGuard({function, kPathUtilsFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The nothrow form gives null when memory is short, which becomes code 202 instead of an
    // exception.
    DroskSmartPtr<OrvParameterPack> made(new (std::nothrow) OrvParameterPack());
    if (!made) return OrvError::create(202, function, "Failed in 'new OrvParameterPack'.", kPathUtilsFile, __LINE__);
    // A constructor has no return value, so the new pack is asked for its error before it is
    // handed over.
    if (OrvErrorPtr status = made->getError(); status != orvNoError)
      return orvPropagateError(status, function, kPathUtilsFile, __LINE__);
    pack = std::move(made);
    return orvNoError;
  });
}

void opuAppendParamPack(OrvErrorPtr &error, DroskSmartPtr<OrvSceneCapability> capability,
                        DroskSmartPtr<OrvParameterPack> *pack, bool allowEmpty) {
  using path_utils::kPathUtilsFile;
  const char *const function = "opuAppendParamPack";
  error = orvGuard({function, kPathUtilsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!capability)
      return OrvError::create(105, function, "Parameter capability is null.", kPathUtilsFile, __LINE__);
    if (pack == nullptr || !*pack)
      return OrvError::create(105, function, "Parameter pack is null.", kPathUtilsFile, __LINE__);
    OrvCapabilityParameterPackPtr exported;
    const OrvErrorPtr status = capability->exportPack(exported);
    // Lets go of this function's own handle once the export is done; the parameter is a copy, so
    // the caller's handle is unaffected.
    capability = DroskSmartPtr<OrvSceneCapability>();
    if (status != orvNoError) return orvPropagateError(status, function, kPathUtilsFile, __LINE__);
    if (allowEmpty && !exported) return orvNoError;
    // Success takes this way too, so orvPropagateError must hand orvNoError back unchanged.
    return orvPropagateError((*pack)->addCapParamPack(exported), function, kPathUtilsFile, __LINE__);
  });
}

void opuExportFirstEnabled(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, std::list<std::string> names,
                           DroskSmartPtr<OrvParameterPack> *pack) {
  using path_utils::kPathUtilsFile;
  const char *const function = "opuExportFirstEnabled";
  error = orvGuard({function, kPathUtilsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kPathUtilsFile, __LINE__);
    for (const std::string &name : names) {
      OrvCapabilityPtr found;
      if (OrvErrorPtr status = scene->findCapability(name, found); status != orvNoError)
        return orvPropagateError(status, function, kPathUtilsFile, __LINE__);
      // Casting null gives null, so a name without a capability and one of another class are both
      // passed over.
      auto *capability = dynamic_cast<OrvSceneCapability *>(found.get());
      if (capability == nullptr || !capability->isExportEnabled) continue;
      OrvErrorPtr appended;
      opuAppendParamPack(appended, DroskSmartPtr<OrvSceneCapability>(capability), pack, false);
      // Returns whether or not the append worked, because the names are alternatives in order of
      // preference. With B and C enabled out of A, B and C, only B is exported.
      return orvPropagateError(appended, function, kPathUtilsFile, __LINE__);
    }
    // No name qualified; `pack` was never looked at, so even a null one gives no error here.
    return orvNoError;
  });
}

void opuCollectData(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  using path_utils::kPathUtilsFile;
  const char *const function = "opuCollectData";
  error = orvGuard({function, kPathUtilsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kPathUtilsFile, __LINE__);
    OrvScene::CapabilityPosition position;
    OrvScene::CapabilityPosition end;
    if (OrvErrorPtr status = scene->beginCapabilities(position); status != orvNoError)
      return orvPropagateError(status, function, kPathUtilsFile, __LINE__);
    if (OrvErrorPtr status = scene->endCapabilities(end); status != orvNoError)
      return orvPropagateError(status, function, kPathUtilsFile, __LINE__);
    for (; position != end; ++position) {
      auto *capability = dynamic_cast<OrvSceneCapability *>(position->second.get());
      // Entries that are not scene capabilities are passed over without an error.
      if (capability == nullptr) continue;
      // A failure here does not undo the capabilities that have already collected.
      if (OrvErrorPtr status = capability->collectData(scene->getImageList(), scene->getPortfolio());
          status != orvNoError)
        return orvPropagateError(status, function, kPathUtilsFile, __LINE__);
    }
    return orvNoError;
  });
}
