// Helpers of the image graph's core shared by its classes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <typeinfo>

class ImaDataType;

class ImaCoreMisc {
 public:
  // readableTypeName of the raw name; a failure gets "\nFailed to demangle
  // <raw name>" appended to its message and is raised again.
  static const char *demangleTypeName(const char *raw);
  // The readable class name of a dynamic type.
  static const char *className(const std::type_info &type);
  // "System error code = <code>\nSystem error string = <text>" for the
  // thread's last system error, appended to messages of unexpected failures.
  static std::string systemErrorReport();
  // "0x" and the address in at least eight hex digits, as the prints show
  // objects; the stream's number format is left as it was.
  static void printAddress(std::ostream &stream, const void *address);
  // ImaError 118: "The data type <name> is not a supported data type in
  // <caller>".
  [[noreturn]] static void throwUnsupportedDataType(const ImaDataType &type, const std::string &caller,
                                                    const char *file, std::int32_t line);
  // The least and greatest value of the element types 0 to 7; error 118 for
  // the mixed and error types.
  static void getDataTypeMinMaxValues(const ImaDataType &type, double &least, double &greatest);
};
