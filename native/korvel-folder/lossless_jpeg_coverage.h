// The decoder's lossless-JPEG loader of a camera's raw (a CR2's, a Leaf's,
// a Phase One's, a Kodak's, ...) decodes the one frame its data start with
// and pours its samples, in their order, over the raw: row after row of the
// raw's width, or the slices a CR2 states. It writes what the frame holds
// and no more, into a raw it allocated without clearing and counts no
// error, so a frame shorter or narrower than the raw opens with the rest of
// the picture as the heap held it, another picture at each run.
#pragma once

#include <libraw/libraw.h>

#include <string>

#include "raw_file.h"

namespace korvel {

// Throws `Failure` with "<where>: the raw data is damaged: its lossless-JPEG
// frame of W x H samples is smaller than its raw of W' x H' photosites" when
// the frame that the lossless-JPEG loader of `raw` reads at the start of its
// data in `file` holds fewer samples than the raw's photosites. A frame
// whose header is none the road reads is left to the check that the loader
// read its picture. Does nothing for raws read by other loaders.
void check_lossless_jpeg_coverage(LibRaw &raw, const RawFile &file, const std::string &where);

}  // namespace korvel
