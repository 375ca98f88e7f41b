// Which of the decoder's loaders will unpack the raw it opened: checks that
// know one loader's way of reading a layout ask before they judge it.
#pragma once

#include <libraw/libraw.h>

namespace korvel {

// True when the loader the decoder chose for `raw` is the one it names
// `name` ("lossless_jpeg_load_raw()", ...).
bool raw_loader_is(LibRaw &raw, const char *name);

}  // namespace korvel
