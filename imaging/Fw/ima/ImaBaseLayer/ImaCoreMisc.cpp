#include "ImaCoreMisc.h"

#include <string>

#include "ImaError.h"
#include "readableTypeName.h"
#include "typeInfoName.h"

const char *ImaCoreMisc::demangleTypeName(const char *raw) {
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
