// The runtime's low-level descriptors of the imaging library's emulated
// process (the number behind a FILE record, its status, its Windows
// handle, reads, writes and seeks on it) and mapped views of its files,
// which are guest copies written back when a writable view is unmapped.
#pragma once

#include "import_tables.h"

namespace korvel {

const ImportLibraryTable &ima_kernel32_descriptor_rows();
const ImportLibraryTable &ima_msvcrt_descriptor_rows();

// Closes the descriptor a FILE record was given, if it was given one.
void ima_close_record_descriptor(EmuSession &session, std::uint32_t record);

}  // namespace korvel
