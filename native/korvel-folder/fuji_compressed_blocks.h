// The blocks of a compressed Fujifilm raw, as the decoder's loader reads
// them: a table of their sizes where the raw data start, then the blocks
// one after another. The loader decodes the blocks in parallel, reading
// each only as far as the file goes, and a block whose data end before its
// picture's throws out of the parallel loop, which ends the process: the
// blocks must lie in the file before the loader runs.
#pragma once

#include <libraw/libraw.h>

#include <string>

#include "raw_file.h"

namespace korvel {

// Throws `Failure` with "<where>: the file is cut short: ..." when the raw
// the decoder opened from `file` is a compressed Fujifilm raw whose table
// of block sizes, or whose blocks, run past the end of the file.
void check_fuji_compressed_blocks(LibRaw &raw, const RawFile &file, const std::string &where);

}  // namespace korvel
