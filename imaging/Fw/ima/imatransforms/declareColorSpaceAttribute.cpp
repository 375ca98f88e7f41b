/*
 * Ties colour-space values to the general attribute templates, supplying their text form and typed
 * functions to declare and find them.
 */
#include "declareColorSpaceAttribute.h"

#include <ostream>

#include "declareAttribute.h"

void writeAttributeValue(std::ostream &stream, const ConstDroskSmartPtr<ImaColorSpace> &value) {
  writeColorSpace(stream, value);
}

ImaColorSpaceAttribute *declareColorSpaceAttribute(const std::string &name,
                                                   const ConstDroskSmartPtr<ImaColorSpace> &initial,
                                                   ImaTransform *transform) {
  return declareAttribute<ConstDroskSmartPtr<ImaColorSpace>>(name, initial, transform);
}

// A dynamic_cast of a null pointer gives null, so a missing name needs no separate test.
ImaColorSpaceAttribute *findColorSpaceAttribute(const std::string &name, const ImaTransform *transform) {
  return dynamic_cast<ImaColorSpaceAttribute *>(transform->findAttribute(name).get());
}
