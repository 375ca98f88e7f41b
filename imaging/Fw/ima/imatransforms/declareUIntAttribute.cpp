/*
 * Fixes the shared attribute templates to std::uint32_t for both declaring and reading, so a
 * lookup by type matches what was declared here.
 */
#include "declareUIntAttribute.h"

#include "declareAttribute.h"
#include "getAttributeValue.h"

ImaSimpleAttribute<std::uint32_t> *declareUIntAttribute(const std::string &name, std::uint32_t initial,
                                                        ImaTransform *transform, bool) {
  return declareAttribute<std::uint32_t>(name, initial, transform);
}

std::uint32_t getUIntAttribute(const ImaTransform *transform, const char *name) {
  return getAttributeValue<std::uint32_t>(transform, name);
}
