/*
 * Moves and closes an owned descriptor, leaving -1 behind so that no number is closed twice.
 */
#include "descriptor.h"

#include <unistd.h>

namespace korvel {

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept {
  if (this != &other) {
    release();
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

void Descriptor::release() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace korvel
