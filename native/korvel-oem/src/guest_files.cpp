#include "guest_files.h"

#include <unistd.h>

namespace korvel {

GuestFiles::~GuestFiles() {
  for (const auto &[handle, descriptor] : handles) ::close(descriptor);
  for (const auto &[number, descriptor] : descriptors) ::close(descriptor);
  for (const auto &[address, view] : views) ::close(view.descriptor);
  for (const auto &[record, stream] : streams)
    if (stream != nullptr) std::fclose(stream);
}

}  // namespace korvel
