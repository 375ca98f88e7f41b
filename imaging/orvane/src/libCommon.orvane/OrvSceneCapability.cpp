#include "OrvSceneCapability.h"

#include "orvNoError.h"

OrvSceneCapability::OrvSceneCapability() = default;

OrvSceneCapability::~OrvSceneCapability() = default;

OrvErrorPtr OrvSceneCapability::collectData(OrvSceneImpl::ImageList &, OrvSceneImpl::Portfolio &) {
  return orvNoError;
}
