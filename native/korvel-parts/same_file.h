// Whether a name of a folder still leads to the file a clean-up or a writer
// opened by it: between the open and the removal (or the taking) of a file,
// another program may have put something else under its name.
#pragma once

#include <sys/stat.h>

namespace korvel {

// True when `name` in the open folder `folder`, a link as itself, is the
// file `opened` describes (fstat(2) of the open file).
bool still_names(int folder, const char *name, const struct stat &opened);

// The same for the file open at `fd`.
bool still_names(int folder, const char *name, int fd);

}  // namespace korvel
