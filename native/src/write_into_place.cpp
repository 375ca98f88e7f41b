/*
 * Keeps the final file's folder open across both steps, because the part is made and renamed
 * relative to that descriptor.
 */
#include "write_into_place.h"

#include <fcntl.h>

#include <cerrno>

#include "descriptor.h"
#include "written_part.h"

namespace korvel {
namespace fs = std::filesystem;

void write_into_place(const fs::path &final, const std::function<void(int fd)> &write) {
  // A bare file name has an empty parent.
  const fs::path folder_path = final.parent_path().empty() ? fs::path(".") : final.parent_path();
  Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) throw write_failure(final, errno);
  write_part(folder.fd, final, write).put_in_place();
}

}  // namespace korvel
