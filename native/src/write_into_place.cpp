#include "write_into_place.h"

#include "part_file.h"

namespace korvel {

void write_into_place(const std::filesystem::path &final, const std::function<void(int fd)> &write,
                      const FileCalls &calls) {
  PartFile part(final, calls);
  write(part.fd());
  part.place();
}

}  // namespace korvel
