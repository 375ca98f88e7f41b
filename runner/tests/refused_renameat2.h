// A process in which renameat2(2) is refused, with any flags, as a kernel or
// sandbox without the call refuses it (ENOSYS) or a seccomp filter does
// (EPERM): for the tests that start the program in one. The filter is the
// process's own and passes to what it runs; an unprivileged process may set
// it once it has given up gaining privileges (no_new_privs).
#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace korvel::testing {

#if defined(__x86_64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
#error "the architecture's audit number is needed for the filter"
#endif

// From now on renameat2 fails with `error` in this process and those it
// starts, and, with a `linkError`, every hard link with that (as a share
// or sandbox that refuses links too); false when the filter could not be
// set. Only system calls: it may run between a fork and an exec.
inline bool refuseRenameat2(int error, int linkError = 0) {
  auto answer = [](int with) { return SECCOMP_RET_ERRNO | (static_cast<unsigned>(with) & SECCOMP_RET_DATA); };
  // Without a link error the link calls fall through to the allowing end.
  const unsigned linkCall = linkError ? static_cast<unsigned>(__NR_linkat) : ~0u;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, answer(error)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, linkCall, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, answer(linkError)),
#ifdef __NR_link
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, linkError ? static_cast<unsigned>(__NR_link) : ~0u, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, answer(linkError)),
#endif
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// What renameat2 with a flag (or, with `linkError`, linkat) answers in a
// child given the filter: `error` (or `linkError`) when the filter holds
// here, so that a test on it is no test of nothing.
inline int refusedInAChild(int error, int linkError = 0) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!refuseRenameat2(error, linkError)) ::_exit(0);
    const long refused = linkError ? ::linkat(AT_FDCWD, "/nonexistent/a", AT_FDCWD, "/nonexistent/b", 0)
                                   : ::syscall(SYS_renameat2, AT_FDCWD, "/nonexistent/a", AT_FDCWD,
                                               "/nonexistent/b", RENAME_NOREPLACE);
    ::_exit(refused == 0 ? 0 : errno);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace korvel::testing
