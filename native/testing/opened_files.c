/* The paths a test program opens or looks up, for the mutation harness to
 * hold every mutant to the folders it was given (opened_files.h).
 *
 * The program's own definitions of the C library's calls that open or look
 * up a file by name stand before the library's: the dynamic linker binds
 * every caller to them (the code under test, the C++ library's streams and
 * the filesystem library alike), and each passes the call on to the next
 * definition (the sanitizer's, where it has one, then the C library's).
 * While recording is off a call costs one relaxed load more. Written in C so
 * that the definitions match the C library's declarations as they stand. */
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE 1
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Seen by the dynamic linker, whatever the build hides by default. */
#pragma GCC visibility push(default)

static atomic_int recording;
static pthread_mutex_t seen_lock = PTHREAD_MUTEX_INITIALIZER;
static char **seen;
static size_t seen_count, seen_room;
/* A thread's own lookups while it notes a path are not noted. */
static _Thread_local int noting;

static void note(int dirfd, const char *path) {
  if (!atomic_load_explicit(&recording, memory_order_relaxed) || path == NULL || path[0] == '\0' || noting) return;
  noting = 1;
  char base[4096] = "";
  if (path[0] != '/') {
    if (dirfd == AT_FDCWD) {
      if (getcwd(base, sizeof base) == NULL) base[0] = '\0';
    } else {
      char link[64];
      snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
      const ssize_t n = readlink(link, base, sizeof base - 1);
      base[n > 0 ? n : 0] = '\0';
    }
  }
  const size_t length = strlen(base) + 1 + strlen(path) + 1;
  char *full = malloc(length);
  if (full != NULL) {
    snprintf(full, length, "%s%s%s", base, base[0] != '\0' ? "/" : "", path);
    pthread_mutex_lock(&seen_lock);
    if (seen_count == seen_room) {
      const size_t room = seen_room == 0 ? 16 : 2 * seen_room;
      char **grown = realloc(seen, room * sizeof *grown);
      if (grown != NULL) seen = grown, seen_room = room;
    }
    if (seen_count < seen_room) seen[seen_count++] = full;
    else free(full);
    pthread_mutex_unlock(&seen_lock);
  }
  noting = 0;
}

void korvel_opened_files_start(void) {
  pthread_mutex_lock(&seen_lock);
  for (size_t i = 0; i < seen_count; ++i) free(seen[i]);
  seen_count = 0;
  pthread_mutex_unlock(&seen_lock);
  atomic_store(&recording, 1);
}

/* Stops recording and answers how many paths were noted; they stay until
 * the next start. */
size_t korvel_opened_files_stop(void) {
  atomic_store(&recording, 0);
  pthread_mutex_lock(&seen_lock);
  const size_t count = seen_count;
  pthread_mutex_unlock(&seen_lock);
  return count;
}

const char *korvel_opened_file(size_t index) {
  pthread_mutex_lock(&seen_lock);
  const char *path = index < seen_count ? seen[index] : NULL;
  pthread_mutex_unlock(&seen_lock);
  return path;
}

#define NEXT(name) \
  static __typeof__(&name) next_##name; \
  if (next_##name == NULL) next_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

/* The mode argument is there when the flags create a file. */
#define MODE_OF(flags, mode)                                         \
  mode_t mode = 0;                                                   \
  if ((flags) & (O_CREAT | __O_TMPFILE)) {                           \
    va_list rest;                                                    \
    va_start(rest, flags);                                           \
    mode = va_arg(rest, mode_t);                                     \
    va_end(rest);                                                    \
  }

int open(const char *path, int flags, ...) {
  MODE_OF(flags, mode);
  NEXT(open);
  note(AT_FDCWD, path);
  return next_open(path, flags, mode);
}

int open64(const char *path, int flags, ...) {
  MODE_OF(flags, mode);
  NEXT(open64);
  note(AT_FDCWD, path);
  return next_open64(path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...) {
  MODE_OF(flags, mode);
  NEXT(openat);
  note(dirfd, path);
  return next_openat(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...) {
  MODE_OF(flags, mode);
  NEXT(openat64);
  note(dirfd, path);
  return next_openat64(dirfd, path, flags, mode);
}

/* What fortified callers of open with flags not known when compiled call. */
int __open_2(const char *path, int flags);
int __open64_2(const char *path, int flags);
int __openat_2(int dirfd, const char *path, int flags);
int __openat64_2(int dirfd, const char *path, int flags);

int __open_2(const char *path, int flags) {
  NEXT(__open_2);
  note(AT_FDCWD, path);
  return next___open_2(path, flags);
}

int __open64_2(const char *path, int flags) {
  NEXT(__open64_2);
  note(AT_FDCWD, path);
  return next___open64_2(path, flags);
}

int __openat_2(int dirfd, const char *path, int flags) {
  NEXT(__openat_2);
  note(dirfd, path);
  return next___openat_2(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char *path, int flags) {
  NEXT(__openat64_2);
  note(dirfd, path);
  return next___openat64_2(dirfd, path, flags);
}

FILE *fopen(const char *path, const char *mode) {
  NEXT(fopen);
  note(AT_FDCWD, path);
  return next_fopen(path, mode);
}

FILE *fopen64(const char *path, const char *mode) {
  NEXT(fopen64);
  note(AT_FDCWD, path);
  return next_fopen64(path, mode);
}

FILE *freopen(const char *path, const char *mode, FILE *stream) {
  NEXT(freopen);
  note(AT_FDCWD, path);
  return next_freopen(path, mode, stream);
}

DIR *opendir(const char *path) {
  NEXT(opendir);
  note(AT_FDCWD, path);
  return next_opendir(path);
}

int stat(const char *path, struct stat *buffer) {
  NEXT(stat);
  note(AT_FDCWD, path);
  return next_stat(path, buffer);
}

int stat64(const char *path, struct stat64 *buffer) {
  NEXT(stat64);
  note(AT_FDCWD, path);
  return next_stat64(path, buffer);
}

int lstat(const char *path, struct stat *buffer) {
  NEXT(lstat);
  note(AT_FDCWD, path);
  return next_lstat(path, buffer);
}

int lstat64(const char *path, struct stat64 *buffer) {
  NEXT(lstat64);
  note(AT_FDCWD, path);
  return next_lstat64(path, buffer);
}

int fstatat(int dirfd, const char *path, struct stat *buffer, int flags) {
  NEXT(fstatat);
  note(dirfd, path);
  return next_fstatat(dirfd, path, buffer, flags);
}

int fstatat64(int dirfd, const char *path, struct stat64 *buffer, int flags) {
  NEXT(fstatat64);
  note(dirfd, path);
  return next_fstatat64(dirfd, path, buffer, flags);
}

int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *buffer) {
  NEXT(statx);
  note(dirfd, path);
  return next_statx(dirfd, path, flags, mask, buffer);
}

int access(const char *path, int how) {
  NEXT(access);
  note(AT_FDCWD, path);
  return next_access(path, how);
}

#pragma GCC visibility pop
