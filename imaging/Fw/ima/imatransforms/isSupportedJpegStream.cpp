/*
 * Walks the marker segments from the start of the file until a frame marker settles the answer.
 * The file position is left wherever the walk stopped.
 */
#include "isSupportedJpegStream.h"

#include <cstdint>

namespace is_supported_jpeg_stream {

bool nextPair(drosk_platform::File &file, std::uint8_t pair[2]) { return file.read(pair, 2) == 2; }

}  // namespace is_supported_jpeg_stream

bool isSupportedJpegStream(drosk_platform::File &file) {
  std::uint8_t pair[2] = {};
  if (!file.seek(0, 0) || !is_supported_jpeg_stream::nextPair(file, pair) || pair[0] != 0xFF || pair[1] != 0xD8)
    return false;
  while (is_supported_jpeg_stream::nextPair(file, pair)) {
    if (pair[0] != 0xFF) continue;
    switch (pair[1]) {
      // These two carry no length word, so the walk goes straight on to the next pair.
      case 0x00:
      case 0xD8:
        continue;
      case 0xC0:
      case 0xC1:
      case 0xC2:
      case 0xC9:
      case 0xCA:
        return true;
      case 0xC3:
      case 0xC5:
      case 0xC6:
      case 0xC7:
      case 0xCB:
      case 0xCD:
      case 0xCE:
      case 0xCF:
      case 0xD9:
        return false;
      default:
        break;
    }
    std::uint8_t length[2] = {};
    if (!is_supported_jpeg_stream::nextPair(file, length)) return false;
    // The length counts its own two bytes, already read: 00 10 is 16, so 14 more are skipped.
    const std::int64_t skip = (length[0] << 8 | length[1]) - 2;
    if (skip < 0 || !file.seek(skip, 1)) return false;
  }
  return false;
}
