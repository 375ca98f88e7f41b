// A storage back-end of an open TIFF file. Positions are 64-bit so that no
// offset plus count can wrap when it is checked against the size.
#pragma once

#include <cstdint>

class TiffHandleIO {
 public:
  virtual ~TiffHandleIO() = default;
  // The bytes transferred; fewer than asked when the storage ends.
  virtual std::uint32_t read(void *buffer, std::uint32_t count) = 0;
  virtual std::uint32_t write(const void *buffer, std::uint32_t count) = 0;
  // whence 0 from the start, 1 from the present position, 2 to the end; the
  // new position, or -1 when it cannot be reached.
  virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
  virtual std::uint64_t size() = 0;
  virtual void close() = 0;
  // How far data may be read: the file's size, or a caller's whole buffer.
  virtual std::uint64_t readLimit() { return size(); }
};
