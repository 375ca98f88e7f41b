#include "unicorn_page_locks.h"

#include <dlfcn.h>
#include <unicorn/unicorn.h>

namespace korvel {
namespace {

// The engine's collection type is opaque here: only its address passes.
struct PageCollection;
// The token: an address of our own that the engine never allocates.
char page_lock_token_byte;
PageCollection *const kPageLockToken = reinterpret_cast<PageCollection *>(&page_lock_token_byte);

using LockRoutine = PageCollection *(*)(void *engine, unsigned long start, unsigned long end);
using UnlockRoutine = void (*)(PageCollection *collection);

bool engine_is_2_0() {
  unsigned major = 0, minor = 0;
  uc_version(&major, &minor);
  return major == 2 && minor == 0;
}

template <class Routine>
Routine engine_lock_routine(const char *name) {
  return reinterpret_cast<Routine>(dlsym(RTLD_NEXT, name));
}

// Decided when the program starts, before any engine runs; a plain flag,
// as the engine asks at every guest store.
const bool page_locks_skipped = engine_is_2_0();

}  // namespace

bool unicorn_page_locks_skipped() { return page_locks_skipped; }

}  // namespace korvel

extern "C" {

__attribute__((visibility("default"))) korvel::PageCollection *page_collection_lock_x86_64(void *engine,
                                                                                          unsigned long start,
                                                                                          unsigned long end) {
  if (korvel::page_locks_skipped) return korvel::kPageLockToken;
  static const auto own = korvel::engine_lock_routine<korvel::LockRoutine>("page_collection_lock_x86_64");
  return own(engine, start, end);
}

__attribute__((visibility("default"))) void page_collection_unlock_x86_64(korvel::PageCollection *collection) {
  if (collection == korvel::kPageLockToken) return;
  static const auto own = korvel::engine_lock_routine<korvel::UnlockRoutine>("page_collection_unlock_x86_64");
  own(collection);
}
}
