// What a path answers for the work that this library does not carry yet:
// code 1 "the <name> path is not built into this library yet", so that an
// order bound to it fails plainly instead of analysing nothing.
#pragma once

#include "OrvProcessingPath.h"
#include "orvGuard.h"

OrvErrorPtr orvPathNotBuilt(OrvProcessingPath &path, const OrvGuardSite &site);
