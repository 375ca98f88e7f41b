#include "orvFallbackError.h"

#include <atomic>
#include <new>

namespace orv_fallback_error {

// Zero in a freshly mapped image; the loader's constructor below fills it.
std::atomic<OrvError *> cell{nullptr};

OrvError *make() noexcept {
  try {
    OrvError *error = new OrvError(202, nullptr, nullptr, "src/libOrvError.orvane/OrvError", __LINE__);
    error->incRef();  // the process's own reference, kept until unload
    return error;
  } catch (...) {
    return nullptr;
  }
}

OrvError *held() noexcept {
  OrvError *error = cell.load(std::memory_order_acquire);
  if (error != nullptr) return error;
  OrvError *made = make();
  if (made == nullptr) return nullptr;
  if (cell.compare_exchange_strong(error, made, std::memory_order_acq_rel)) return made;
  made->decRef();
  delete made;
  return error;
}

// Made at load, released at unload.
struct LoadTimeFallback {
  LoadTimeFallback() { held(); }
  ~LoadTimeFallback() {
    OrvError *error = cell.exchange(nullptr);
    if (error != nullptr && error->decRef()) delete error;
  }
} loadTimeFallback;

}  // namespace orv_fallback_error

OrvErrorPtr orvFallbackError() noexcept { return OrvErrorPtr(orv_fallback_error::held()); }

bool orvIsFallbackError(const OrvError *error) noexcept {
  return error != nullptr && error == orv_fallback_error::cell.load(std::memory_order_acquire);
}
