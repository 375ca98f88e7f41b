// The declare steps' acquire of a capability by key, whichever of the two
// acquire forms its class has, with its two switches then set together.
#pragma once

#include <string>
#include <type_traits>

#include "OrvScene.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

template <class Capability>
OrvErrorPtr pathAcquire(const DroskSmartPtr<OrvScene> &scene, const std::string &key, bool on, const PathSite &site,
                        DroskSmartPtr<Capability> *acquired = nullptr) {
  DroskSmartPtr<Capability> capability;
  OrvErrorPtr status;
  if constexpr (std::is_invocable_v<decltype(&Capability::acquire), OrvErrorPtr &, const DroskSmartPtr<OrvScene> &,
                                    const std::string &, DroskSmartPtr<Capability> &>)
    Capability::acquire(status, scene, key, capability);
  else
    status = Capability::acquire(scene, key, capability);
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  capability->isAnalysisEnabled = on;
  capability->isExportEnabled = on;
  if (acquired != nullptr) *acquired = capability;
  return orvNoError;
}
