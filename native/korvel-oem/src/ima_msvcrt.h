// The imaging library's C runtime (msvcrt.dll) in its emulated process: the
// shared runtime answers and the library's own, as the runtime's "C" locale
// gives them. Maths is computed by the host's own functions, so that a
// guest result has the bits of the host build's.
#pragma once

#include "import_tables.h"

namespace korvel {

const ImportLibraryTable &ima_msvcrt_table();

}  // namespace korvel
