// What the road knows of the raws of Kodak's codings beyond what the
// decoder checks.
//
// Kodak's RADC coding (its DC40's and DC50's, Apple's QuickTake 150's,
// Logitech's Pixtura's) is decoded by a loader that walks the picture in
// groups of four rows and, across, in pairs of its half-width buffers'
// columns, from the right: a picture of an odd width keeps its last column
// as the heap held it, one whose half width is odd has its first columns
// never decoded and makes the loader write before its buffer's start. It
// decodes the picture's own columns and rows from the raw's first.
//
// The DC120's JPEG coding lies in the file byte-swapped in 16-bit words
// (its data start D8 FF), and the decoder's loader of it swaps it back
// before decoding it; no other loader reads a JPEG so. That loader makes
// what the JPEG library makes of data that end early, and leaves the
// library's memory behind where it fails.
#pragma once

#include <libraw/libraw.h>

#include <optional>
#include <string>

#include "raw_file.h"
#include "raw_layout.h"

namespace korvel {

// Checks the raw the decoder opened from `file`, whose TIFF raw image is
// `layout` (none for a camera's own container), before its loader runs;
// throws `Failure` with a text naming `where`:
// - "...: the raw data is damaged: its picture of N columns is no multiple
//   of four, ..." or "...: its picture starts at row T and column L of its
//   raw, ..." for a raw of the RADC coding;
// - "...: the raw data is not JPEG" when the DC120's JPEG loader would read
//   data that are no byte-swapped JPEG, or another loader reads data that
//   are one; "...: the file is cut short: ..." when that JPEG runs past the
//   end of the file, and "...: the raw data is damaged" when it does not
//   decode whole into the frame the loader takes (the picture's width and
//   half its rows).
// Raws of other codings pass untouched.
void check_kodak_raw(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                     const std::string &where);

}  // namespace korvel
