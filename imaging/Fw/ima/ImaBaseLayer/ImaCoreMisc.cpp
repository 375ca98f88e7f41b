/*
 * Supplies other classes with readable type names, error texts and the value ranges of sample
 * types. A type's raw name goes through demangleTypeName, which adds that name to a failure before
 * passing it on. A range lookup for a type without a range ends in throwUnsupportedDataType, so
 * the caller gets an exception and not an unset range.
 */
#include "ImaCoreMisc.h"

#include <limits>
#include <ostream>
#include <string>

#include "DroskPlatform.h"
#include "ImaDataType.h"

#include "ImaError.h"
#include "imaHexDigits.h"
#include "readableTypeName.h"
#include "systemErrorText.h"
#include "typeInfoName.h"

const char *ImaCoreMisc::demangleTypeName(const char *raw) {
  // ImaError must be caught ahead of its base DroskError: each handler throws a copy of its
  // declared type, so the base handler would cut an ImaError down to a plain DroskError.
  try {
    return readableTypeName(raw);
  } catch (ImaError &error) {
    error.setMessage(std::string(error.getMessage()) + "\nFailed to demangle " + raw);
    throw ImaError(error);
  } catch (DroskError &error) {
    error.setMessage(std::string(error.getMessage()) + "\nFailed to demangle " + raw);
    throw DroskError(error);
  }
}

const char *ImaCoreMisc::className(const std::type_info &type) { return demangleTypeName(typeInfoName(type)); }

std::string ImaCoreMisc::systemErrorReport() {
  // Read once: building the text may itself change the last error.
  const std::uint32_t code = drosk_platform::lastErrorCode();
  const std::string text = systemErrorText();
  // The code is shown as a signed number, so 0x80004005 appears as -2147467259.
  return "System error code = " + std::to_string(static_cast<std::int32_t>(code)) + "\nSystem error string = " + text;
}

void ImaCoreMisc::throwUnsupportedDataType(const ImaDataType &type, const std::string &caller, const char *file,
                                           std::int32_t line) {
  throw ImaError(118, "The data type " + type.name() + " is not a supported data type in " + caller, file, line);
}

void ImaCoreMisc::getDataTypeMinMaxValues(const ImaDataType &type, double &least, double &greatest) {
  switch (type.code()) {
    case ImaDataType::UnsignedChar: least = 0, greatest = 255; return;
    case ImaDataType::Short: least = -32768, greatest = 32767; return;
    case ImaDataType::Long: least = -2147483648.0, greatest = 2147483647.0; return;
    // The min() of a floating type is its smallest positive normal value, so the lower bound is
    // the negated maximum; greatest has to be set first.
    case ImaDataType::Float: greatest = std::numeric_limits<float>::max(), least = -greatest; return;
    case ImaDataType::Double: greatest = std::numeric_limits<double>::max(), least = -greatest; return;
    case ImaDataType::UnsignedShort: least = 0, greatest = 65535; return;
    case ImaDataType::Char: least = -128, greatest = 127; return;
    case ImaDataType::UnsignedLong: least = 0, greatest = 4294967295.0; return;
    default:
      throwUnsupportedDataType(type, "ImaCoreMisc::getDataTypeMinMaxValues", "ImaCoreMiscFunctions", __LINE__);
  }
}

void ImaCoreMisc::printAddress(std::ostream &stream, const void *address) {
  stream << "0x" << imaHexDigits(reinterpret_cast<std::uintptr_t>(address), 8);
}
