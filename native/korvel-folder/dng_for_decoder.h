// A DNG as the raw decoder is given it: with one directory, its raw
// image's. The decoder reads every directory of a file and picks its raw
// image by rules of its own, taking a field from whichever directory held
// it, so a file of several raw images could be judged on one and decoded
// from another; given the one directory the road has judged, it decodes
// that. Its colour filter pattern goes to the decoder at its smallest
// repeat, which the decoder reads right (see cfa_pattern.h). Uncompressed
// samples in tiles go to it gathered into one strip, which its loader of
// uncompressed samples reads as one run of rows (LibRaw before 0.21 read
// tiles so too, as stripes of tile rows; 0.21 reads tiles by a loader of
// its own, which the road's checks do not follow).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "raw_layout.h"

namespace korvel {

struct DngForDecoder {
  std::array<std::uint8_t, 4> first_directory{};  // the header's bytes 4 to 7, in the file's byte order
  // The file's bytes the decoder is given: up to the end of the last thing
  // its directory points at (a sparse or padded tail of the file is left
  // out, and with it a size the decoder would refuse).
  std::uint64_t file_bytes = 0;
  std::vector<std::uint8_t> tail;  // the bytes after those
};

// The DNG `file`, whose raw image `layout` describes (and which
// `layout.check` has passed), as the decoder is to read it: the file's own
// bytes up to the end of what the directory it is given points at, then,
// for a raw image of uncompressed tiles, those samples gathered into one
// strip, then a directory of `layout.decoder_entries` (naming that strip
// in place of the tiles, and a DNG version where the file names none)
// that the header names as the first and only one. Throws `Failure` with
// "<where>: <text>" when the tiles cannot be gathered or the file grows
// too large for a TIFF.
DngForDecoder dng_for_decoder(const RawFile &file, const RawLayout &layout, const std::string &where);

}  // namespace korvel
