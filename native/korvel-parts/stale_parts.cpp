#include "stale_parts.h"

#include <unistd.h>

#include <algorithm>

#include "ended_owner.h"
#include "folder_entries.h"
#include "part_names.h"

namespace korvel {
namespace {

bool names_a_part_of(const std::string &entry, const std::vector<std::string> &final_names) {
  if (!is_part_name(entry)) return false;
  return std::any_of(final_names.begin(), final_names.end(),
                     [&](const std::string &final_name) { return is_part_of(entry, final_name); });
}

// Removes the part `name` when it is stale: its writer has ended
// (ended_owner.h), and the lock taken keeps a new writer from it until it is
// gone.
void remove_if_stale(int folder, const std::string &name) {
  const int fd = take_if_ended(folder, name.c_str(), false);
  if (fd < 0) return;
  ::unlinkat(folder, name.c_str(), 0);
  ::close(fd);
}

}  // namespace

void remove_stale_parts(int folder, const std::vector<std::string> &final_names) {
  for (const std::string &name : folder_entries(folder))
    if (names_a_part_of(name, final_names)) remove_if_stale(folder, name);
}

void remove_stopped_parts(int folder) {
  for (const std::string &name : folder_entries(folder))
    if (is_part_name(name)) remove_if_stale(folder, name);
}

}  // namespace korvel
