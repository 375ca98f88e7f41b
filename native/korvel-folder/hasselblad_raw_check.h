// What the road knows of Hasselblad's raws: the decoder's loader of their
// coding reads its bits a 32-bit word at a time, only as it decodes them,
// and reads nothing ahead of them; a read past the end of the file is one
// of the picture's. The bytes it reads in place of those it lacks (all
// ones) decode as codes of no bits, so that the loader goes on to its last
// row without another read: the few bytes it found missing are all the
// stream can tell of a picture cut short anywhere in its data.
#pragma once

#include <libraw/libraw.h>

#include <string>

#include "raw_stream.h"

namespace korvel {

// Throws `Failure` with "<where>: the file is cut short: ..." (see
// raw_cut_short.h) when the decoder unpacked `raw` with its loader of
// Hasselblad's coding through `stream`, and a read of the unpack found the
// end of the file.
void check_hasselblad_data_read(LibRaw &raw, const RawStream &stream, const std::string &where);

}  // namespace korvel
