// The system calls that make a temporary part, gathered so that the export's
// and the session's file call seams (which tests replace, to watch their
// order or make one fail) reach the making too.
#pragma once

#include <sys/types.h>

#include <functional>

namespace korvel {

struct PartCalls {
  std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
  // Gives the unnamed file open at `fd` (made with O_TMPFILE) the name
  // `name` in `folder`; fails with EEXIST when the name is taken.
  std::function<int(int fd, int folder, const char *name)> link;
};

// The system's own linking of an unnamed file: through its /proc entry, the
// way that needs no privilege, else by its descriptor, which needs one.
int system_link(int fd, int folder, const char *name);

}  // namespace korvel
