/*
 * Hands out category numbers and keeps one lasting category per system error number, each behind
 * its own lock.
 */
#include "IemErrorType.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace iem_error_type {

// The fixed categories hold the first fourteen numbers.
std::int32_t lastId = 14;
DroskProcessWide<DroskMutex> idLock;

// The type points into the name's characters, so name must be declared, and thus built, first, and
// an entry must stay where it was made.
struct SystemCategory {
  explicit SystemCategory(std::string text) : name(std::move(text)), type(IemErrSystemCall.getId(), name.c_str()) {}
  std::string name;
  IemErrorType type;
};

struct SystemCategoryCache {
  DroskMutex lock;
  std::map<int, std::unique_ptr<SystemCategory>> byNumber;
};
DroskProcessWide<SystemCategoryCache> systemCategories;

// Increments before returning, so the first category made from a name gets 15.
std::int32_t nextId() {
  DroskMutexLock hold(&idLock.get());
  return ++lastId;
}

}  // namespace iem_error_type

IemErrorType::IemErrorType(const char *name) : id_(iem_error_type::nextId()), name_(name) {}

const IemErrorType &iemSystemErrorType(int errorNumber) {
  iem_error_type::SystemCategoryCache &cache = iem_error_type::systemCategories.get();
  DroskMutexLock hold(&cache.lock);
  std::unique_ptr<iem_error_type::SystemCategory> &entry = cache.byNumber[errorNumber];
  // strerror's buffer is shared; the cache's lock serialises the toolkit's
  // own calls.
  if (!entry) entry = std::make_unique<iem_error_type::SystemCategory>(std::strerror(errorNumber));
  return entry->type;
}

// errno is read as the argument, before the lock or an allocation in the callee can change it.
const IemErrorType &iemSystemErrorType() { return iemSystemErrorType(errno); }
