// The unsigned attributes of file sinks: written and read in decimal; a
// change invalidates the transform once it is set up.
#pragma once

#include <cstdint>
#include <string>

#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

// ImaError 3 when the transform holds an attribute of that name already.
// The flag is the framework's declaring flag; every attribute of the file
// sinks invalidates the transform whatever it says.
ImaSimpleAttribute<std::uint32_t> *declareUIntAttribute(const std::string &name, std::uint32_t initial,
                                                        ImaTransform *transform, bool flag);
// The transform's missing-attribute error when there is none of that name
// and type.
std::uint32_t getUIntAttribute(const ImaTransform *transform, const char *name);
