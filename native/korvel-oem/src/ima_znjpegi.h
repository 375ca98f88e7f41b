// The JPEG codec classes (znjpegi.dll) of the imaging library's emulated
// process: every member runs on a host coder of the same library that
// stands for the guest object (its methods are thiscall: the object in
// ECX, the callee pops the arguments). Lines, buffers, tables and profiles
// are copied between guest and host memory; a file named by the guest is
// reached only through the session's granted folders, a guest stream only
// as the host stream the session opened for it.
#pragma once

#include "import_tables.h"

namespace korvel {

const ImportLibraryTable &ima_znjpegi_table();

}  // namespace korvel
