// A stream over one memory region. Reads can hand out pointers into the
// region instead of copying, and a caller may write straight into the
// region it got from getWriteBuffer and then call write with that pointer,
// which only advances the position.
#pragma once

#include <string>

#include "DroskPhysicalStream.h"

class DroskMemBasedStream : public DroskPhysicalStream {
 public:
  enum Access : std::int32_t { readOnly = 0, writeOnly = 1, readWrite = 2 };

  // "rb" read-only, "wb" or "ab" write-only, anything else read and write;
  // the region is empty until a subclass sets it.
  explicit DroskMemBasedStream(const std::string &mode);
  ~DroskMemBasedStream() override;

  std::int32_t getReadBuffer(std::int64_t size, void **buffer, bool allocate) override;
  std::int64_t getWriteBuffer(std::int64_t size, void **buffer, bool allocate) override;
  void releaseBuffer(void *buffer) override;
  std::int64_t read(void *destination, std::int64_t count, void **where) override;
  std::int64_t write(const void *source, std::int64_t count) override;
  std::int32_t tell(std::int64_t *position) override;
  std::int32_t setPosition(std::int64_t position) override;
  std::int32_t seek(std::int64_t offset, std::int32_t origin) override;
  // The highest position written when the stream can be written, the
  // capacity when it is read-only.
  std::int64_t length() override;

  std::int64_t capacity() const { return capacity_; }

 protected:
  void setRegion(char *start, std::int64_t capacity);
  bool insideRegion(const void *pointer) const;

  char *start_ = nullptr;
  char *end_ = nullptr;
  char *current_ = nullptr;
  Access access_;
  std::int64_t capacity_ = 0;
  std::int64_t written_ = 0;
};
