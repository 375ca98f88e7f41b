/*
 * Keeps a list of names that lives in the engine and is reached by reference, so the engine must
 * outlive the registrar. Each call takes the registrar's lock before it searches or changes the
 * list.
 */
#include "OrvRegisterListedName.h"

#include <algorithm>

#include "DroskMutexLock.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_register_listed_name {

const char *const kOrvRegisterListedNameFile = "src/libStub.orvane/OrvInitImpl";

}  // namespace orv_register_listed_name

using orv_register_listed_name::kOrvRegisterListedNameFile;

OrvRegisterListedName::OrvRegisterListedName(OrvInitImpl *engine, std::list<std::string> &served)
    : owner(engine), names(served) {}

OrvRegisterListedName::~OrvRegisterListedName() = default;

OrvErrorPtr OrvRegisterListedName::registerName(const std::string &name) {
  // Held across both the check and the append; otherwise two threads could each find the name
  // missing and add it twice.
  DroskMutexLock held(&lock);
  return orvGuard({"OrvRegisterName::register", kOrvRegisterListedNameFile, __LINE__}, [&] {
    if (!isRegistered(name)) names.push_back(name);
    return orvNoError;
  });
}

bool OrvRegisterListedName::isRegistered(const std::string &name) {
  DroskMutexLock held(&lock);
  return std::find(names.begin(), names.end(), name) != names.end();
}

OrvErrorPtr OrvRegisterListedName::unregister(const std::string &name) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvRegisterName::unregister", kOrvRegisterListedNameFile, __LINE__}, [&] {
    const auto found = std::find(names.begin(), names.end(), name);
    // An unlisted name counts as success; erasing end() would be undefined.
    if (found != names.end()) names.erase(found);
    return orvNoError;
  });
}
