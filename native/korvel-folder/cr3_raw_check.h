// What the road knows of Canon's CR3s, checked before the decoder's CR3
// loader runs, by that loader's own rules.
//
// The decoder's open reads a CR3's boxes and, from its track of raw data,
// the header of its coding ("CMP1": the picture's size, its tiles' size,
// its planes, bits and wavelet levels, and the size of the header its
// media data start with). The loader reads that media header (a header
// for each tile, for each of the tile's planes, and for each of the
// plane's bands: their sizes, flags and quantisation) and decodes the
// bands from the data after it. It refuses headers it cannot take (as an
// error of its own, or a damaged file); what it does not check it takes
// as it is: a media header larger than the media, read inside an OpenMP
// critical section where an exception ends the process; a band of no data,
// whose plane it leaves unwritten; data that end before a band's lines, or
// drive its quantisation outside its table, which open as a picture that
// changes from run to run (see cr3_band_lines.h).
#pragma once

#include <libraw/libraw.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cr3_band_lines.h"
#include "raw_file.h"
#include "raw_stream.h"

namespace korvel {

// Checks the CR3 the decoder opened from `file` (and reads through
// `stream`) before its loader runs; throws `Failure` with a text naming
// `where`:
// - "...: the file is cut short: ..." when its media data, or its coding's
//   header, run past the end of the file;
// - "...: the raw data is damaged: ..." when the coding's header (its box
//   ending before a field its flags promise, see cr3_coding_box.h), the
//   media header or a band's coded lines do not hold together as the
//   loader reads them, or hold what it cannot decode whole;
// - "...: a CR3 whose coding is of version ..., which the decoder does not
//   decode", "...: a CR3 of encoding 3 with samples of ... bits, which
//   the decoder does not decode", and "...: a CR3 of encoding 1 with
//   samples of 15 bits, which the decoder takes for a small raw of three
//   colours and does not decode".
// It makes the stream never end the loader's unpack (see
// `RawStream::never_stop_the_unpack`). Other raws pass untouched.
void check_cr3_raw(LibRaw &raw, const RawFile &file, RawStream &stream, const std::string &where);

// The loader's flags of a tile's neighbours in its plane.
enum Cr3Neighbour { kCr3Right = 1, kCr3Left = 2, kCr3Below = 4, kCr3Above = 8 };

// The bands of a plane's tile of `width` x `height` samples with the
// neighbours `neighbours` (of Cr3Neighbour) at `levels` wavelet levels, as
// the loader sizes them: its lowest band first, then three a level from
// the lowest level up; the rest of each band as a default `Cr3Band`.
std::vector<Cr3Band> cr3_tile_bands(std::int64_t width, std::int64_t height, int neighbours, int levels);

// Whether `raw` is a CR3, whose every band `check_cr3_raw` walks whole
// before its loader runs: what the loader makes of them is judged by that
// walk, whatever bytes its data take (a flat frame's runs take a byte for
// hundreds of photosites).
bool cr3_bands_walked(LibRaw &raw);

}  // namespace korvel
