/*
 * Closes an internet handle through the host layer's own call.
 */
#include "internet_handles.h"

#include "KorvelInternet.h"

namespace korvel {

void ReleaseInternetHandle::operator()(std::uint32_t handle) const { InternetCloseHandle(handle); }

}  // namespace korvel
