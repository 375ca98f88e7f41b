// Helpers of the image graph's core shared by its classes.
#pragma once

#include <typeinfo>

class ImaCoreMisc {
 public:
  // readableTypeName of the raw name; a failure gets "\nFailed to demangle
  // <raw name>" appended to its message and is raised again.
  static const char *demangleTypeName(const char *raw);
  // The readable class name of a dynamic type.
  static const char *className(const std::type_info &type);
};
