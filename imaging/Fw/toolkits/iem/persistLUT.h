// Look-up tables as persistence files: an "IemLUT" element (version, size,
// offset, type name and code, class name and the entries for the inputs
// offset onward as a float array named lutDataArray<index>) under
// "IEM_PERSISTENCE".
#pragma once

#include <cstdint>
#include <ostream>

#include "IemLUT.h"
#include "IemPersistenceFile.h"

void persistLUT(IemPersistenceFile &file, const IemLUT &table, std::int32_t index);
// Into the caller's stream (index 0), which must be a file output stream
// ("Internal persistence error: Dynamic cast failed." otherwise, with
// nothing written). Returns the stream.
std::ostream &printLUT(std::ostream &stream, const IemLUT &table);
