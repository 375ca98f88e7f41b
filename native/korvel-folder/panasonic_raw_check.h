// What the road knows of Panasonic's raws beyond what the decoder checks.
//
// The loaders of the maker's sixth and seventh codings decode the raw in
// groups of 16 rows and stop after the last whole group, and each row in
// blocks of 16 bytes, as many whole blocks as the raw's width holds: the
// sixth coding's of 14 photosites for 12-bit samples and of 11 for 14-bit
// ones, the seventh's of 10 and of 9. The decoder's open takes the sixth
// coding's raw for either block by its data's size, whatever its bits, so
// its loader may size its blocks otherwise than its data. The rows and
// columns after the last whole group or block stay as the memory held
// them, and a picture over them would change from one opening to the
// next; a margin the picture does not read may keep them.
#pragma once

#include <libraw/libraw.h>

#include <string>

namespace korvel {

// Checks the Panasonic raw the decoder opened before its loader runs;
// throws `Failure` with "<where>: the raw data is damaged: ..." when the
// loader of its sixth or seventh coding would leave rows or columns of its
// picture unwritten: "its raw of N rows ends in M rows short of a group of
// sixteen, which the loader of its coding leaves undecoded" or "its raw of
// N columns ends in M columns short of a block of P photosites, which the
// loader of its coding's B-bit samples leaves undecoded". Raws of other
// loaders pass untouched.
void check_panasonic_raw(LibRaw &raw, const std::string &where);

}  // namespace korvel
