#include "stale_parts.h"

#include <sys/stat.h>
#include <unistd.h>

#include "descriptor.h"
#include "ended_owner.h"
#include "folder_entries.h"
#include "part_names.h"
#include "same_file.h"

namespace korvel {
namespace {

// Removes the part `name` when it is stale: its writer has ended
// (ended_owner.h), and the lock taken keeps a new writer from it until it is
// gone.
void remove_if_stale(int folder, const std::string &name) {
  const int fd = take_if_ended(folder, name.c_str(), false);
  if (fd < 0) return;
  ::unlinkat(folder, name.c_str(), 0);
  ::close(fd);
}

// Removes the part `name` when it is a second name of the file `final_name`
// (a regular file of the user's own, reached without a link); true when it
// was.
bool removed_second_name(int folder, const std::string &name, const std::string &final_name) {
  const Descriptor part(open_own(folder, name.c_str(), S_IFREG));
  struct stat opened {}, named {};
  if (part.fd < 0 || ::fstat(part.fd, &opened) != 0 ||
      ::fstatat(folder, final_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino || !still_names(folder, name.c_str(), part.fd))
    return false;
  ::unlinkat(folder, name.c_str(), 0);
  return true;
}

}  // namespace

void remove_stale_parts(int folder, const std::vector<std::string> &final_names) {
  for (const std::string &name : folder_entries(folder)) {
    if (!is_part_name(name)) continue;
    for (const std::string &final_name : final_names) {
      if (!is_part_of(name, final_name)) continue;
      if (!removed_second_name(folder, name, final_name)) remove_if_stale(folder, name);
      break;
    }
  }
}

void remove_stopped_parts(int folder) {
  for (const std::string &name : folder_entries(folder))
    if (is_part_name(name)) remove_if_stale(folder, name);
}

}  // namespace korvel
