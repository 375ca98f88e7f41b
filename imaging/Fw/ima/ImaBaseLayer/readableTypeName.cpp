/*
 * Turns a raw runtime type name into readable text through one process-wide map keyed by the raw
 * name. A lookup holds the lock only briefly; a miss demangles and simplifies with the lock
 * released, then locks again to store the result. Callers get a pointer into the map's own string,
 * which holds because std::map does not move its nodes and nothing here erases one.
 */
#include "readableTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "ImaError.h"
#include "simplifyTypeName.h"

namespace readable_type_name {

struct Cache {
  DroskMutex lock;
  std::map<std::string, std::string> names;
};

DroskProcessWide<Cache> cache;

std::string demangled(const char *raw) {
  int status = 0;
  char *text = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  if (status != 0 || text == nullptr) return raw;
  std::string result(text);
  // __cxa_demangle allocates its text with malloc, so it is copied into a string and released with
  // free.
  std::free(text);
  return result;
}

}  // namespace readable_type_name

const char *readableTypeName(const char *raw) {
  using namespace readable_type_name;
  Cache &names = cache.get();
  {
    DroskMutexLock lock(&names.lock);
    const auto found = names.names.find(raw);
    if (found != names.names.end()) return found->second.c_str();
  }
  // Simplified outside the lock; a thread that stored the same name
  // meanwhile is overwritten with an equal text.
  const std::string readable = simplifiedTypeName(demangled(raw).c_str());

  DroskMutexLock lock(&names.lock);
  names.names[raw] = readable;
  const auto stored = names.names.find(raw);
  if (stored == names.names.end())
    throw ImaError(3, std::string("The ordered map of readable type names lost the entry just stored for ") + raw,
                   "readableTypeName", __LINE__);
  return stored->second.c_str();
}
