// The imaging library's files in its emulated process: the Windows file
// functions (KERNEL32.dll) and the runtime's streams (msvcrt.dll) over the
// host folders the session grants. A name outside them is refused as a
// Windows process refuses a file it may not touch: ERROR_ACCESS_DENIED, or
// EACCES from the runtime.
#pragma once

#include "import_tables.h"

namespace korvel {

// Rows to add to the library tables of the same names.
const ImportLibraryTable &ima_kernel32_file_rows();
const ImportLibraryTable &ima_msvcrt_file_rows();

// Closes a Windows file handle of the session; false when it is none.
bool ima_close_file_handle(EmuSession &session, std::uint32_t handle);

}  // namespace korvel
