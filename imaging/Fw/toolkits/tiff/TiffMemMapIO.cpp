/*
 * Serves reads and writes from a mapped view at its own position, cutting each transfer short at
 * the end of the view instead of raising an error as the plain memory storage does. Seeks share
 * that storage's arithmetic, with the end at the high-water mark. Closing unmaps the view first
 * and then lets the base class close.
 */
#include "TiffMemMapIO.h"

#include <cstring>

#include "DroskPlatform.h"
#include "TiffMemoryIO.h"

TiffMemMapIO::TiffMemMapIO(TiffIO &io, std::unique_ptr<drosk_platform::FileView> view)
    : TiffFileIO(io), view_(std::move(view)), mappedSize_(view_->size()), highWater_(view_->size()) {}

TiffMemMapIO::~TiffMemMapIO() { view_->unmap(); }

unsigned char *TiffMemMapIO::base() const { return view_->data(); }

namespace tiff_mem_map_io {

std::uint32_t available(std::uint64_t position, std::uint32_t count, std::uint32_t mapped) {
  // A seek may leave the position past the end, and this test keeps the subtraction from wrapping.
  // At position 90 of 100, a request for 20 gives 10.
  if (position >= mapped) return 0;
  const std::uint64_t left = mapped - position;
  return left < count ? static_cast<std::uint32_t>(left) : count;
}

}  // namespace tiff_mem_map_io

std::uint32_t TiffMemMapIO::read(void *buffer, std::uint32_t count) {
  const std::uint32_t n = tiff_mem_map_io::available(position_, count, mappedSize_);
  if (n != 0) std::memcpy(buffer, view_->data() + position_, n);
  position_ += n;
  return n;
}

std::uint32_t TiffMemMapIO::write(const void *buffer, std::uint32_t count) {
  const std::uint32_t n = tiff_mem_map_io::available(position_, count, mappedSize_);
  if (n != 0) std::memmove(view_->data() + position_, buffer, n);
  position_ += n;
  if (position_ > highWater_) highWater_ = position_;
  return n;
}

std::int64_t TiffMemMapIO::seek(std::int64_t offset, int whence) {
  return TiffMemoryIO::seekWithin(position_, highWater_, offset, whence);
}

void TiffMemMapIO::close() {
  view_->unmap();
  TiffFileIO::close();
}
