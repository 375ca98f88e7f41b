// What the road knows of Panasonic's raws beyond what the decoder checks.
//
// The loader of the maker's sixth coding (12-bit samples, 14 photosites to
// a block of 16 bytes, or 14-bit ones, 11 to a block) decodes the raw in
// groups of 16 rows and stops after the last whole group: the rows after
// it stay as the memory held them, and a picture over them would change
// from one opening to the next.
#pragma once

#include <libraw/libraw.h>

#include <string>

namespace korvel {

// Checks the Panasonic raw the decoder opened before its loader runs;
// throws `Failure` with "<where>: the raw data is damaged: its raw of N
// rows ends in M rows short of a group of sixteen, which the loader of its
// coding leaves undecoded" when its loader of the sixth coding would leave
// rows unwritten. Raws of other loaders pass untouched.
void check_panasonic_raw(LibRaw &raw, const std::string &where);

}  // namespace korvel
