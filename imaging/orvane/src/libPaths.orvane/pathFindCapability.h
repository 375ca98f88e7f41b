// The method groups' look-up of a capability they need: one missing under
// its key, or of another class, is code 8 "<Kind> capability not found.";
// a failed look-up comes back with the caller's context.
#pragma once

#include <cstdint>
#include <string>

#include "OrvError.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

struct PathSite {
  const char *function;
  const char *file;
  std::int32_t line;
};

// `owner` is a scene or an order (both findCapability by name).
template <class Capability, class Owner>
OrvErrorPtr pathFindCapability(Owner &owner, const std::string &name, const char *kind, const PathSite &site,
                               DroskSmartPtr<Capability> &capability) {
  capability = DroskSmartPtr<Capability>();
  OrvCapabilityPtr found;
  if (OrvErrorPtr status = owner.findCapability(name, found); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  if (auto *typed = dynamic_cast<Capability *>(found.get())) {
    capability = DroskSmartPtr<Capability>(typed);
    return orvNoError;
  }
  return OrvError::createFromString(8, site.function, std::string(kind) + " capability not found.", site.file,
                                    site.line);
}
