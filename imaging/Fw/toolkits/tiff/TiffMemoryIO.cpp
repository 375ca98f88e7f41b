/*
 * Copies to and from a caller's buffer at a current position, all or nothing: a transfer that
 * would cross the buffer's end raises an error and moves nothing. Writes raise the high-water
 * mark, which a seek from the end uses.
 */
#include "TiffMemoryIO.h"

#include <cstring>

#include "TiffError.h"

std::uint32_t TiffMemoryIO::read(void *buffer, std::uint32_t count) {
  // The 64-bit position keeps this sum from wrapping, even after a seek far past the end.
  if (position_ + count > size_)
    TIFF_THROW(4002, "TiffMemoryIO::read - can't read beyond image buffer, current offset: %d, size: %d, buffer size: %d",
               static_cast<int>(position_), static_cast<int>(count), static_cast<int>(size_));
  if (count != 0) std::memcpy(buffer, buffer_ + position_, count);
  position_ += count;
  return count;
}

std::uint32_t TiffMemoryIO::write(const void *buffer, std::uint32_t count) {
  if (position_ + count > size_)
    TIFF_THROW(4003,
               "TiffMemoryIO::write - can't write beyond image buffer, current offset: %d, size: %d, buffer size: %d",
               static_cast<int>(position_), static_cast<int>(count), static_cast<int>(size_));
  if (count != 0) std::memmove(buffer_ + position_, buffer, count);
  position_ += count;
  if (position_ > highWater_) highWater_ = position_;
  return count;
}

std::int64_t TiffMemoryIO::seekWithin(std::uint64_t &position, std::uint64_t highWater, std::int64_t offset,
                                      int whence) {
  std::int64_t target;
  switch (whence) {
    case 0: target = offset; break;
    case 1: target = static_cast<std::int64_t>(position) + offset; break;
    case 2: target = static_cast<std::int64_t>(highWater); break;
    default: return -1;
  }
  // A rejected target leaves the position as it was. There is no upper limit, so a position past
  // the end shows up only at the next transfer.
  if (target < 0) return -1;
  position = static_cast<std::uint64_t>(target);
  return target;
}

std::int64_t TiffMemoryIO::seek(std::int64_t offset, int whence) {
  return seekWithin(position_, highWater_, offset, whence);
}
