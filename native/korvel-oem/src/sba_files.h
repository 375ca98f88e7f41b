// The two files a scene-balance parameter file names: its pcode (handed
// whole to the guest) and its SFS table (integers, four a line at most).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dpi_file.h"

namespace korvel {

// The bytes of "<sba folder>/Pcode/<pcode>", the name as written in the
// file's "pcode" key.
std::string oem_sba_pcode_read(const std::filesystem::path &sba_dir, const DpiValues &values);

// The numbers of "<sba folder>/Sfs/<sfstable>" in file order: the first four
// words of each line, each an integer kept to its low 16 bits. A file that
// cannot be read or is not UTF-8 gives its `oem_io_message`.
std::vector<std::int16_t> oem_sba_sfs_read(const std::filesystem::path &sba_dir, const DpiValues &values);

}  // namespace korvel
