// The coder's input read through an internet handle of the platform's
// internet calls (KorvelInternet.h), from the handle's present position on,
// as the coder's own file source reads a file: the handle's position moves
// as the coder asks for bytes, and the stream's end gives the coder the end
// of image it would insert for a file cut short.
#pragma once

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "KorvelInternet.h"

struct JpegUrlSource {
  jpeg_source_mgr pub{};
  InternetHandle handle = 0;
  JOCTET buffer[4096];
};

// Makes `source` the coder's input over `handle`, the buffer emptied, so
// that the next byte asked for is read at the handle's position.
void jpegUrlSource(jpeg_decompress_struct *info, JpegUrlSource &source, InternetHandle handle);
