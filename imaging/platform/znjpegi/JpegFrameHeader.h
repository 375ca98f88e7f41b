// The frame header (SOF) of a JPEG stream, found by walking its markers.
// The codec reads it itself because the coder refuses a stream of another
// sample precision outright, where callers want to be told the precision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "KorvelInternet.h"

struct JpegFrameHeader {
  std::uint8_t marker = 0;
  std::uint8_t precision = 0;
  std::uint16_t height = 0;
  std::uint16_t width = 0;
  std::uint8_t components = 0;
  // A marker's length word was below 2: the stream is damaged, whatever a
  // lenient reader would make of it.
  bool badLength = false;

  // From the file's present position, which is left where it was. False
  // when no frame header comes before the scan or the end, or a marker's
  // length word is below 2 (it would step backwards).
  bool read(std::FILE *file);
  bool read(const unsigned char *data, std::size_t size);
  // From an internet handle's position, which is left where it was.
  bool read(InternetHandle handle);
};
