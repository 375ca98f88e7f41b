// The runtime's raw name of a type, read under one process-wide lock because
// a runtime may build that text on first use. Callers turn it into a plain
// class name with ImaCoreMisc::demangleTypeName.
#pragma once

#include <typeinfo>

const char *typeInfoName(const std::type_info &type);
