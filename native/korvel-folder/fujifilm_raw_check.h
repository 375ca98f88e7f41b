// What the road knows of Fujifilm's raws beyond what the decoder checks.
//
// A compressed Fujifilm raw holds, where its raw data start, a header of
// its coding, then a table of its blocks' sizes (big-endian), in the lossy
// coding a table of each block's quantisation bases (one a line of six
// rows), and the blocks one after another. The decoder takes the coding only when its
// header holds together, and otherwise reads the data as uncompressed
// samples, more than a compressed file holds. Its compressed loader
// decodes the blocks in parallel, each read only as far as its size and
// the file go; a block whose data end before its lines throws out of the
// parallel loop, which ends the process. The decoder takes the raw's size
// from the coding's header, and the loader decodes that, whatever picture
// the maker's directory gives: the picture is judged against it once the
// loader ran, as every camera's is (see picture_inside_raw.h).
#pragma once

#include <libraw/libraw.h>

#include <string>

#include "raw_file.h"
#include "raw_stream.h"

namespace korvel {

// Checks the Fujifilm raw the decoder opened from `file` (and read through
// `stream`) before its loader runs; throws `Failure` with a text naming
// `where`:
// - "...: the raw data is damaged: the header of its compressed coding ..."
//   when the data start with a coding's header that the decoder rejects;
// - "...: the file is cut short: ..." when the table of the blocks'
//   sizes, the table of their quantisation bases, or the blocks, run past
//   the end of the file.
// For the compressed loader it makes the stream answer a block reader that
// has used up its block so that the loop goes on to its lines' end; the
// stream notes it (`RawStream::read_past_its_data`).
// Raws of other makers pass untouched.
void check_fujifilm_raw(LibRaw &raw, const RawFile &file, RawStream &stream, const std::string &where);

}  // namespace korvel
