#include "DroskMemBasedStream.h"

#include <cstdlib>
#include <cstring>

namespace drosk_mem_based_stream {

constexpr const char *kMemBasedStreamUnit = "DroskMemBasedStream";

}  // namespace drosk_mem_based_stream

using drosk_mem_based_stream::kMemBasedStreamUnit;

DroskMemBasedStream::DroskMemBasedStream(const std::string &mode)
    : access_(mode == "rb" ? readOnly : (mode == "wb" || mode == "ab") ? writeOnly : readWrite) {}

DroskMemBasedStream::~DroskMemBasedStream() = default;

void DroskMemBasedStream::setRegion(char *start, std::int64_t capacity) {
  start_ = current_ = start;
  end_ = start + capacity;
  capacity_ = capacity;
}

bool DroskMemBasedStream::insideRegion(const void *pointer) const {
  const char *p = static_cast<const char *>(pointer);
  return start_ != nullptr && p >= start_ && p < end_;
}

std::int32_t DroskMemBasedStream::getReadBuffer(std::int64_t size, void **buffer, bool allocate) {
  succeed();
  if (allocate) return DroskStream::getReadBuffer(size, buffer, allocate);
  *buffer = nullptr;  // read will hand out a pointer into the region
  return status_;
}

std::int64_t DroskMemBasedStream::getWriteBuffer(std::int64_t size, void **buffer, bool allocate) {
  if (access_ == readOnly) {
    fail(-1, 26, "DroskMemBasedStream::getWriteBuffer not valid with read-only access", kMemBasedStreamUnit, __LINE__);
    return -1;
  }
  if (allocate) return DroskStream::getWriteBuffer(size, buffer, allocate);
  const std::int64_t room = end_ - current_;
  const std::int64_t usable = size < room ? (size > 0 ? size : 0) : room;
  if (usable != 0) *buffer = current_;
  return usable;
}

void DroskMemBasedStream::releaseBuffer(void *buffer) {
  if (buffer != nullptr && !insideRegion(buffer)) std::free(buffer);
}

std::int64_t DroskMemBasedStream::read(void *destination, std::int64_t count, void **where) {
  if (access_ == writeOnly) {
    fail(-1, 26, "DroskMemBasedStream::read not valid with write-only access", kMemBasedStreamUnit, __LINE__);
    return -1;
  }
  succeed();
  if (current_ == end_) return 0;
  const std::int64_t room = end_ - current_;
  const std::int64_t n = count < room ? (count > 0 ? count : 0) : room;
  if (destination != nullptr) {
    std::memcpy(destination, current_, static_cast<std::size_t>(n));
    *where = destination;
  } else {
    *where = current_;
  }
  current_ += n;
  return n;
}

std::int64_t DroskMemBasedStream::write(const void *source, std::int64_t count) {
  if (access_ == readOnly) {
    fail(-1, 26, "DroskMemBasedStream::write not valid with read-only access", kMemBasedStreamUnit, __LINE__);
    return -1;
  }
  if (count < 0 || count > end_ - current_) {
    fail(-1, 24, "attempt to write past end of memory-based stream", kMemBasedStreamUnit, __LINE__);
    return -1;
  }
  if (insideRegion(source)) {
    if (source != current_) {
      fail(-1, 24, "DroskMemBasedStream: write location inconsistent with current stream position", kMemBasedStreamUnit,
           __LINE__);
      return -1;
    }
  } else if (count > 0) {
    std::memcpy(current_, source, static_cast<std::size_t>(count));
  }
  current_ += count;
  if (current_ - start_ > written_) written_ = current_ - start_;
  succeed();
  return count;
}

std::int32_t DroskMemBasedStream::tell(std::int64_t *position) {
  *position = current_ - start_;
  succeed();
  return 0;
}

std::int32_t DroskMemBasedStream::setPosition(std::int64_t position) { return seek(position, 0); }

// The target is computed with the whole 64-bit offset.
std::int32_t DroskMemBasedStream::seek(std::int64_t offset, std::int32_t origin) {
  std::int64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = current_ - start_; break;
    case 2: base = capacity_; break;
    default:
      fail(-1, 24, "relative seek position, " + std::to_string(origin) + ", is invalid", kMemBasedStreamUnit, __LINE__);
      return -1;
  }
  // Both are within ±2^62 in practice; a sum that would overflow is past an end.
  const bool overflows = (offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset);
  const std::int64_t target = overflows ? (offset > 0 ? INT64_MAX : INT64_MIN) : base + offset;
  if (target > capacity_) {
    fail(-1, 20, "attempt to set position past end of stream", kMemBasedStreamUnit, __LINE__);
    return -1;
  }
  if (target < 0) {
    fail(-1, 20, "attempt to set position before start of stream", kMemBasedStreamUnit, __LINE__);
    return -1;
  }
  current_ = start_ + target;
  succeed();
  return 0;
}

std::int64_t DroskMemBasedStream::length() { return access_ == readOnly ? capacity_ : written_; }
