// A rename within one folder that must not replace (RENAME_NOREPLACE) or
// must exchange two names (RENAME_EXCHANGE), and, where renameat2(2) or its
// flags are refused, the nearest that plain calls come to it.
//
// The flags are refused in more ways than by a file system that lacks them
// (EINVAL): a kernel or sandbox without renameat2 says ENOSYS, a seccomp
// filter EPERM or any error it was set to give, an access-control module
// EACCES. So every error falls back but those that answer the rename
// itself, which a plain rename would give again or which the caller acts
// on: the name taken (EEXIST) or missing (ENOENT), and the disk's own
// refusals (EBUSY, EDQUOT, EFAULT, EIO, EISDIR, ELOOP, EMLINK, ENAMETOOLONG,
// ENOMEM, ENOSPC, ENOTDIR, ENOTEMPTY, EROFS, EXDEV). EACCES is both a
// folder's refusal and a module's refusal of the call alone: the plain calls
// are tried, and a folder that truly cannot be written refuses them with it
// again.
//
// The fallbacks keep what they can of the flag's promise:
// - not replacing: a file takes the new name by a hard link, which never
//   replaces, and then leaves the old one; a folder, or a file whose link is
//   refused for any reason but the name being taken (a file system without
//   hard links, a share or sandbox that refuses them), gets the caller's
//   check and a look at the name right before a plain rename.
// - exchanging: no plain call can move the file under the name aside, so the
//   caller's check that it may replace that file is run again right before
//   a plain rename, and that file is gone after it.
#pragma once

#include <cstdio>  // the flags
#include <functional>

namespace korvel {

enum class Renamed {
  done,      // as the flags ask
  replaced,  // an exchange fell back on a plain rename: the file that had the
             // name is gone, not under `from`
  refused,   // the check before the plain rename refused (errno 0)
  failed,    // with errno
};

// Renames `from` of the open folder `folder` to `to` with `flags` (0,
// RENAME_NOREPLACE or RENAME_EXCHANGE), through the file calls in force
// (file_calls.h). `mayReplace` is the caller's check, asked again only
// before a plain rename that stands for the flag: a refusal returns
// `refused`.
Renamed flaggedRename(int folder, const char *from, const char *to, unsigned flags,
                      const std::function<bool()> &mayReplace = {});

// Whether `error`, from renameat2(2) with flags, is the rename's own answer,
// not a refusal of the call or its flags.
bool answersTheRename(int error);

}  // namespace korvel
