/* A call made once just before the program's next read at an offset
 * (pread), for a test that changes a file while the code under test reads
 * it, at a point the test names rather than at a moment it races for.
 *
 * The program's own pread stands before the C library's, as
 * opened_files.c's calls do; a program takes it only when it uses the hook
 * (the archive's one object). While no hook is set a read costs one relaxed
 * load more. */
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE 1
#include <dlfcn.h>
#include <stdatomic.h>
#include <stddef.h>
#include <sys/types.h>
#include <unistd.h>

#include "read_hook.h"

#pragma GCC visibility push(default)

static _Atomic(korvel_read_hook) pending_hook;
static void *_Atomic pending_context;

void korvel_read_hook_once(korvel_read_hook hook, void *context) {
  atomic_store(&pending_context, context);
  atomic_store(&pending_hook, hook);
}

static void run_pending(void) {
  if (atomic_load_explicit(&pending_hook, memory_order_relaxed) == NULL) return;
  const korvel_read_hook hook = atomic_exchange(&pending_hook, NULL);
  if (hook != NULL) hook(atomic_load(&pending_context));
}

ssize_t pread(int fd, void *out, size_t count, off_t at) {
  static ssize_t (*next)(int, void *, size_t, off_t);
  if (next == NULL) next = (ssize_t (*)(int, void *, size_t, off_t))dlsym(RTLD_NEXT, "pread");
  run_pending();
  return next(fd, out, count, at);
}

ssize_t pread64(int fd, void *out, size_t count, off_t at) {
  static ssize_t (*next)(int, void *, size_t, off_t);
  if (next == NULL) next = (ssize_t (*)(int, void *, size_t, off_t))dlsym(RTLD_NEXT, "pread64");
  run_pending();
  return next(fd, out, count, at);
}

#pragma GCC visibility pop
