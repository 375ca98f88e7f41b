/*
 * Copies bytes unchanged between the caller and the raw buffer. Decoding counts the waiting bytes
 * down, while encoding counts the placed bytes up and has the image flush a full buffer.
 */
#include "TiffCodecNone.h"

#include <cstring>

#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffImage.h"

bool TiffCodecNone::dumpModeDecode(unsigned char *buffer, std::uint32_t count) {
  if (rawCount_ < count) TIFF_THROW(1, "DumpModeDecode: Not enough data for scanline %d", static_cast<int>(row_));
  // A caller may pass the raw buffer itself; then only the cursor moves.
  if (buffer != rawCursor_ && count != 0) std::memcpy(buffer, rawCursor_, count);
  rawCursor_ += count;
  rawCount_ -= count;
  return true;
}

int TiffCodecNone::dumpModeEncode(const unsigned char *data, std::uint32_t count) {
  while (count > 0) {
    const std::uint32_t room = rawSize_ - rawCount_;
    const std::uint32_t n = count < room ? count : room;
    if (data != rawCursor_ && n != 0) std::memcpy(rawCursor_, data, n);
    rawCursor_ += n;
    rawCount_ += n;
    data += n;
    count -= n;
    if (rawCount_ >= rawSize_ && !image_->flushData()) return -1;
  }
  return 1;
}

bool TiffCodecNone::seek(std::uint32_t rows) {
  // Multiplied in 64 bits, so a large row count cannot wrap and pass the check below.
  const std::uint64_t bytes = std::uint64_t{rows} * directory_->scanlineSize();
  if (bytes > rawCount_) TIFF_THROW(1, "DumpModeDecode: Not enough data for scanline %d", static_cast<int>(row_));
  rawCursor_ += bytes;
  rawCount_ -= static_cast<std::uint32_t>(bytes);
  return true;
}
