#include "OrvTransformGroup.h"

OrvTransformGroup::OrvTransformGroup() = default;

OrvTransformGroup::OrvTransformGroup(const OrvTransformGroup &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformGroup(other) {}

OrvTransformGroup::~OrvTransformGroup() = default;

DroskSmartPtr<ImaTransform> OrvTransformGroup::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvTransformGroup(*this));
}
