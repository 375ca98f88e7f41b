#include "internet_handles.h"

#include "KorvelInternet.h"

namespace korvel {

InternetHandles::~InternetHandles() {
  for (const std::uint32_t handle : owned_) InternetCloseHandle(handle);
}

}  // namespace korvel
