/*
 * Reads a type's raw runtime name with a process-wide mutex held until name() has returned.
 */
#include "typeInfoName.h"

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace type_info_name {

DroskProcessWide<DroskMutex> runtimeNameLock;

}  // namespace type_info_name

const char *typeInfoName(const std::type_info &type) {
  DroskMutexLock lock(&type_info_name::runtimeNameLock.get());
  return type.name();
}
