// The colour-space attribute of a transform: a counted colour space (null
// allowed) whose change invalidates the transform. It prints as the colour
// space's own text form, or "NULL".
#pragma once

#include <iosfwd>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

using ImaColorSpaceAttribute = ImaSimpleAttribute<ConstDroskSmartPtr<ImaColorSpace>>;

void writeAttributeValue(std::ostream &stream, const ConstDroskSmartPtr<ImaColorSpace> &value);

// The transform must not hold an attribute of that name yet (ImaError 3).
ImaColorSpaceAttribute *declareColorSpaceAttribute(const std::string &name,
                                                   const ConstDroskSmartPtr<ImaColorSpace> &initial,
                                                   ImaTransform *transform);
// Null when there is none of that name or it holds another type.
ImaColorSpaceAttribute *findColorSpaceAttribute(const std::string &name, const ImaTransform *transform);
