// The internet calls (WININET.dll) of the imaging library's emulated
// process: every call runs in the host build of our internet layer
// (platform/wininet, over libcurl), so the DLL's network stream fetches
// and reads exactly as the host build's. Texts are copied in from guest
// memory, bytes read are copied out in bounded pieces, and only handles
// the session opened reach the host (InternetHandles). Each call's last
// error becomes the guest thread's.
#pragma once

#include "import_tables.h"

namespace korvel {

const ImportLibraryTable &ima_wininet_table();

}  // namespace korvel
