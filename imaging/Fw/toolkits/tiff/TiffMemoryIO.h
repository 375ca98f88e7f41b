// Storage in a caller's buffer, which stays the caller's.
#pragma once

#include "TiffHandleIO.h"

class TiffMemoryIO : public TiffHandleIO {
 public:
  TiffMemoryIO(unsigned char *buffer, std::uint32_t size) : buffer_(buffer), size_(size) {}
  std::uint32_t read(void *buffer, std::uint32_t count) override;
  std::uint32_t write(const void *buffer, std::uint32_t count) override;
  std::int64_t seek(std::int64_t offset, int whence) override;
  // The number of buffer bytes used.
  std::uint64_t size() override { return highWater_; }
  void close() override {}
  std::uint64_t readLimit() override { return size_; }

  // A seek in memory: the end is the high-water mark (the offset is not
  // added to it); the new position, or -1 before the start.
  static std::int64_t seekWithin(std::uint64_t &position, std::uint64_t highWater, std::int64_t offset, int whence);

 private:
  unsigned char *buffer_;
  std::uint32_t size_;
  std::uint64_t highWater_ = 0;
  std::uint64_t position_ = 0;
};
