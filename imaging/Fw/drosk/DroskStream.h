// One interface for reading and writing bytes, whatever holds them. Streams
// never raise: each operation sets the status word (0 for success) and keeps
// the last failure as an error that the caller reads. Positions and lengths
// are 64-bit.
#pragma once

#include <cstdint>
#include <string>

#include "DroskError.h"

class DroskStream {
 public:
  DroskStream();
  DroskStream(const DroskStream &) = delete;
  DroskStream &operator=(const DroskStream &) = delete;
  virtual ~DroskStream();

  virtual std::int32_t status() const;
  virtual const DroskError &error() const;
  // Status 0 and an empty error with code 0.
  virtual void clearError();
  // A buffer of `size` bytes to read into; returns the status.
  virtual std::int32_t getReadBuffer(std::int64_t size, void **buffer, bool allocate);
  // A buffer to write from: `size` at once when *buffer is set already,
  // otherwise a new one; the usable size or -1.
  virtual std::int64_t getWriteBuffer(std::int64_t size, void **buffer, bool allocate);
  virtual void releaseBuffer(void *buffer);
  // The bytes read (0 at the end) or -1; *where receives where they are.
  virtual std::int64_t read(void *destination, std::int64_t count, void **where) = 0;
  virtual std::int64_t write(const void *source, std::int64_t count) = 0;
  // 0 or a failure value.
  virtual std::int32_t tell(std::int64_t *position) = 0;
  virtual std::int32_t setPosition(std::int64_t position) = 0;
  // origin 0 from the start, 1 from the current position, 2 from the end.
  virtual std::int32_t seek(std::int64_t offset, std::int32_t origin) = 0;
  virtual std::int64_t length() = 0;
  // A new window onto this stream's data, or null.
  virtual DroskStream *createProxy(std::int64_t offset, std::int64_t length) = 0;
  virtual DroskStream *physicalStream() = 0;

 protected:
  // Records a failure: the status word and a DroskStreamError in `error`.
  void fail(std::int32_t status, std::uint32_t code, const std::string &message, const char *file,
            std::int32_t line);
  // Takes over another stream's failure.
  void failLike(const DroskStream &other, std::int32_t status);
  void succeed() { status_ = 0; }
  // A block of `size` bytes from the heap; records error 4 when there is none.
  void *allocateBuffer(std::int64_t size);

  std::int32_t status_;
  DroskError error_;
};
