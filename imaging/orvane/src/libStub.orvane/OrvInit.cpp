#include "OrvInit.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "OrvCache.h"
#include "OrvProcessingPathMgr.h"
#include "orvEngineState.h"
#include "orvNoError.h"

namespace orv_init {

const char *const kOrvInitFile = "src/libStub.orvane/OrvInit";
const char *const kFunction = "OrvInit::OrvInit";
constexpr std::uint32_t kCacheBudget = 20971520;

DroskProcessWide<DroskMutex> engineLock;
// A started engine exists.
bool started = false;
// An engine that failed to start exists: the process-wide services may be
// its, and its end deletes whatever they hold, so no other may start.
bool failedAlive = false;

}  // namespace orv_init

using orv_init::kFunction;
using orv_init::kOrvInitFile;

OrvInit::OrvInit(const char *installFolder) {
  DroskMutex *lock = nullptr;
  try {
    lock = &orv_init::engineLock.get();
  } catch (...) {
    setStatus(OrvError::create(1, kFunction, "Caught exception.", kOrvInitFile, __LINE__));
    return;
  }
  DroskMutexLock held(lock);
  if (orv_init::started || orv_init::failedAlive) {
    setStatus(
        OrvError::create(3, kFunction, "Multiple attempts to construct an OrvInit object.", kOrvInitFile, __LINE__));
    return;
  }
  try {
    const std::string folder = installFolder == nullptr ? std::string() : std::string(installFolder);
    impl = new OrvInitImpl(folder, folder + "\\orvaneCacheDir", orv_init::kCacheBudget);
    if (impl->getError() != orvNoError) {
      setStatus(impl->getError());
      orv_init::failedAlive = true;
      return;
    }
    orv_init::started = true;
  } catch (...) {
    // No other engine exists, so whatever is installed is this attempt's:
    // it is taken down, leaving nothing that a later start could trip over.
    delete orvEngineCache;
    orvEngineCache = nullptr;
    delete orvPathMgr;
    orvPathMgr = nullptr;
    setStatus(OrvError::create(1, kFunction, "Caught exception.", kOrvInitFile, __LINE__));
  }
}

OrvInit::~OrvInit() {
  if (impl == nullptr) return;  // refused or thrown: nothing of ours to end
  DroskMutexLock held(&orv_init::engineLock.get());  // made by the constructor
  delete impl;
  impl = nullptr;
  orv_init::started = false;
  orv_init::failedAlive = false;
}

void OrvInit::terminate() {
  if (impl != nullptr) impl->terminate();
}

std::string OrvInit::installPath() { return orvInstallFolder(); }
