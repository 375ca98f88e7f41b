// What the road knows of the raws the decoder's lossless-JPEG loader reads
// (a CR2's, a Leaf's, a Phase One's, a Kodak's, an Imacon's, ...). The
// loader starts each piece of its data on trust and leaves what it cannot
// decode as zeros without counting an error, so damaged data open as a
// blank or smeared scan. It decodes the one frame its data start with and
// pours its samples, in their order, over the raw: row after row of the
// raw's width, or the slices a CR2 states. It writes what the frame holds
// and no more, into a raw it allocated without clearing, so a frame
// shorter or narrower than the raw opens with the rest of the picture as
// the heap held it, another picture at each run.
#pragma once

#include <libraw/libraw.h>

#include <optional>
#include <string>

#include "raw_file.h"
#include "raw_layout.h"

namespace korvel {

// Checks the raw of `file` the decoder opened before its lossless-JPEG
// loader reads it; throws `Failure` with a text naming `where`:
// - where its TIFF raw image `layout` is known, when a piece of it
//   (compression 6, 7 or 99, each camera laying out its frames its own way
//   over its pieces) does not decode whole as a frame of whatever size:
//   "<where>: the raw data is damaged", or the file cut short (see
//   raw_cut_short.h) for a piece whose count runs past the end of the file
//   (a count its maker may have written wrong, see RawLayout::check),
//   judged as far as the file goes;
// - "<where>: the raw data is damaged: its lossless-JPEG frame of W x H
//   samples is smaller than its raw of W' x H' photosites" when the frame
//   at the start of its data holds fewer samples than the raw's
//   photosites. A frame whose header is none the road reads is left to
//   the check that the loader read its picture.
// Raws of other loaders pass untouched.
void check_lossless_jpeg_raw(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                             const std::string &where);

}  // namespace korvel
