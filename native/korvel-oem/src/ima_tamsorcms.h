// The colour-management functions (TAMSORCMS.dll) of the imaging library's
// emulated process: every call runs in the host build of the same library.
// Handles pass unchanged but only those the session made reach the host
// (ColourHandles); records, image samples and table forms are copied
// between guest and host memory; a profile's file name reaches a host file
// only through the session's granted folders, read-only.
#pragma once

#include "import_tables.h"

namespace korvel {

const ImportLibraryTable &ima_tamsorcms_table();

}  // namespace korvel
