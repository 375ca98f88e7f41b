// What the road knows of Phase One's raws (IIQ) beyond what the decoder
// checks.
//
// The decoder reads a back's raw with one of three loaders, by the coding
// its header names. Codings 1 and 2 hold 16-bit samples scrambled in pairs
// (a photosite's bits mixed with its neighbour's and a key's); coding 0
// holds them as they are. Codings 3 and up (but 6) are compressed, row by
// row from a table of each row's offset: every 8 photosites of a row start
// with a code of the bits of each of its two colours' differences, which a
// code of one bit leaves as they were, and its loader lays that table out
// in its own buffer just after the row's samples, 16 bits each. Coding 6 is
// the newer compressed one (IIQ S): its loader reads each row's bytes into
// a buffer of a row's largest size and decodes them as far as the row's
// codes say, every 8 photosites from a code of the bits and shifts of its
// two colours' samples, each shift taken as the codes make it.
//
// The decoder's develop of such a raw then applies the back's calibration
// (its defects, flat fields and curves), which it reads from the file's
// calibration block only then, after the unpack.
#pragma once

#include <libraw/libraw.h>

#include <string>

#include "raw_file.h"

namespace korvel {

// Checks the Phase One raw the decoder opened from `file` before its
// loader runs; throws `Failure` with a text naming `where`:
// - "...: the raw's header does not hold together: it gives a black level
//   of N, outside its 16-bit samples": the decoder takes it off the samples
//   and the white level in ints that it would overflow;
// - "...: the raw data is damaged: its raw of N x M photosites is of an odd
//   count, ..." for a raw of scrambled pairs whose last photosite has no
//   pair (its loader unscrambles it with one past the raw);
// - "...: the raw data is damaged: its raw of N columns is of an odd
//   count, ..." for a compressed raw (its loader's table would lie at an odd
//   address of its buffer);
// - "...: the file is cut short: ..." when the compressed raw's table of
//   offsets, or its first row's first codes, or a row of the sixth coding,
//   lie past the end of the file;
// - "...: the raw's header does not hold together: it gives no place of its
//   data or of its table of rows" for a raw of the sixth coding;
// - "...: the raw data is damaged: its table of rows starts ..." for a raw
//   of the sixth coding whose rows do not each start at a byte of its own
//   before the end of its data (a row after that end its loader never
//   decodes);
// - "...: the raw data is damaged: its row N ..." for a row of the sixth
//   coding longer than the loader's buffer (which its loader refuses as an
//   input/output error), or whose codes shift by more bits than a sample
//   holds, make a sample the loader cannot shift, or run past the loader's
//   buffer or past the row's data (into what the buffer held of another
//   row);
// - "...: the raw data is damaged: its calibration's table of levels
//   (0x412) has lines of N levels, more than the M of its second table, ..."
//   for the table the develop would correct the samples by (its loader
//   looks a line past the first table, into the second);
// - "...: the raw's header does not hold together: it gives a level of N
//   for its calibration's tables, outside 16 bits" when the calibration
//   has such tables, which the develop picks by their distance from it in
//   ints it would overflow;
// - "...: the raw data is damaged: its first row does not start with ..."
//   when the first row's first code of either colour is the one-bit code
//   that keeps the bits before it: there are none before it, and the
//   loader would take them from memory it never set.
// Raws of other loaders pass untouched.
void check_phase_one_raw(LibRaw &raw, const RawFile &file, const std::string &where);

// Whether the decoder's develop of `raw` reads the file again: a Phase One
// raw with a calibration block, which it reads then.
bool phase_one_calibration_read_in_develop(LibRaw &raw);

}  // namespace korvel
