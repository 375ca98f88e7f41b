// The read-only file mappings the library holds. A reader done with some of
// their pages may give them back to the system, which reads them again from
// the file when they are touched; memory of any other kind would be wiped by
// the same call, so giving pages back asks here first.
#pragma once

#include <cstddef>

namespace korvel {

// Notes a mapping of `size` bytes at `data` until it is forgotten.
void note_file_mapping(const void *data, std::size_t size);
void forget_file_mapping(const void *data);

// Whether the `size` bytes at `data` lie inside one noted mapping.
bool in_file_mapping(const void *data, std::size_t size);

}  // namespace korvel
