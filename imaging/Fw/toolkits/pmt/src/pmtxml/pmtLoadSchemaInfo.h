// Loads the definitions a schema-information file names, under the
// toolkit lock: -1 for a file without bindings, 0 when its first binding's
// definition file was loaded before (nothing is loaded again), otherwise
// the number of bindings whose definition was built. A file (or a
// definition file) that cannot be read raises PmtError, the lock released.
#pragma once

#include <cstdint>

std::int32_t pmtLoadSchemaInfo(const char *path);
