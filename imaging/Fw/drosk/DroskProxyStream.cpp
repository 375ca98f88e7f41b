#include "DroskProxyStream.h"

namespace drosk_proxy_stream {

constexpr const char *kProxyStreamUnit = "DroskProxyStream";

class UnderlyingLock {
 public:
  explicit UnderlyingLock(DroskPhysicalStream *stream) : stream_(stream) { stream_->lock(); }
  UnderlyingLock(const UnderlyingLock &) = delete;
  UnderlyingLock &operator=(const UnderlyingLock &) = delete;
  ~UnderlyingLock() { stream_->unlock(); }

 private:
  DroskPhysicalStream *stream_;
};

}  // namespace drosk_proxy_stream

using drosk_proxy_stream::kProxyStreamUnit;
using drosk_proxy_stream::UnderlyingLock;

DroskProxyStream::DroskProxyStream(DroskPhysicalStream *underlying, std::int64_t offset, std::int64_t length)
    : underlying_(underlying), offset_(offset), length_(length) {}

DroskProxyStream::~DroskProxyStream() {
  if (ownsUnderlying_) delete underlying_;
}

bool DroskProxyStream::positionUnderlying() {
  if (underlying_->setPosition(offset_ + position_) == 0) return true;
  failLike(*underlying_, underlying_->status());
  return false;
}

std::int32_t DroskProxyStream::failPosition(bool pastEnd, std::int32_t line) {
  fail(-1, 20,
       pastEnd ? "attempt to set position past end of proxy stream" : "attempt to set position before start of proxy stream",
       kProxyStreamUnit, line);
  return -1;
}

std::int32_t DroskProxyStream::getReadBuffer(std::int64_t size, void **buffer, bool allocate) {
  UnderlyingLock lock(underlying_);
  status_ = underlying_->getReadBuffer(size, buffer, allocate);
  if (status_ != 0) failLike(*underlying_, status_);
  return status_;
}

std::int64_t DroskProxyStream::getWriteBuffer(std::int64_t size, void **buffer, bool allocate) {
  UnderlyingLock lock(underlying_);
  if (!allocate && !positionUnderlying()) return status_;
  const std::int64_t usable = underlying_->getWriteBuffer(size, buffer, allocate);
  if (usable == -1) {
    failLike(*underlying_, -1);
    return -1;
  }
  succeed();
  return usable;
}

void DroskProxyStream::releaseBuffer(void *buffer) {
  UnderlyingLock lock(underlying_);
  underlying_->releaseBuffer(buffer);
}

std::int64_t DroskProxyStream::read(void *destination, std::int64_t count, void **where) {
  succeed();
  if (count < 0) count = 0;
  if (length_ > 0 && count > length_ - position_) count = length_ - position_ > 0 ? length_ - position_ : 0;
  if (count == 0) return 0;
  UnderlyingLock lock(underlying_);
  if (!positionUnderlying()) return -1;
  const std::int64_t n = underlying_->read(destination, count, where);
  if (n < 0) {
    failLike(*underlying_, underlying_->status());
    return -1;
  }
  position_ += n;
  return n;
}

std::int64_t DroskProxyStream::write(const void *source, std::int64_t count) {
  if (length_ > 0 && position_ + count > length_) {
    fail(-1, 24, "attempt to write past end of proxy stream", kProxyStreamUnit, __LINE__);
    return -1;
  }
  UnderlyingLock lock(underlying_);
  if (!positionUnderlying()) {
    status_ = -1;
    return -1;
  }
  succeed();
  const std::int64_t n = underlying_->write(source, count);
  if (n < 0) {
    failLike(*underlying_, underlying_->status());
    return -1;
  }
  position_ += count;
  return n;
}

std::int32_t DroskProxyStream::tell(std::int64_t *position) {
  succeed();
  *position = position_;
  return 0;
}

std::int32_t DroskProxyStream::setPosition(std::int64_t position) {
  if (length_ > 0 && position > length_) return failPosition(true, __LINE__);
  if (position < 0) return failPosition(false, __LINE__);
  position_ = position;
  succeed();
  return 0;
}

std::int32_t DroskProxyStream::seek(std::int64_t offset, std::int32_t origin) {
  std::int64_t target = 0;
  switch (origin) {
    case 0:
      if (offset < 0 || (length_ > 0 && offset > length_)) return failPosition(true, __LINE__);
      target = offset;
      break;
    case 1:
      if (length_ > 0 && position_ + offset > length_) return failPosition(true, __LINE__);
      target = position_ + offset;
      if (target < 0) return failPosition(false, __LINE__);
      break;
    case 2: {
      const std::int64_t whole = length();
      if (whole == -1) return -1;
      target = whole + offset;
      if (target < 0) return failPosition(false, __LINE__);
      if (length_ > 0 && target > length_) return failPosition(true, __LINE__);
      break;
    }
    default:
      fail(-1, 24, "relative seek position, " + std::to_string(origin) + ", is invalid", kProxyStreamUnit, __LINE__);
      return -1;
  }
  position_ = target;
  succeed();
  return 0;
}

std::int64_t DroskProxyStream::length() {
  std::int64_t whole = 0;
  {
    UnderlyingLock lock(underlying_);
    whole = underlying_->length();
  }
  if (whole < 0) {
    failLike(*underlying_, underlying_->status());
    return -1;
  }
  std::int64_t n = whole - offset_ > 0 ? whole - offset_ : 0;
  if (length_ > 0 && n > length_) n = length_;
  return n;
}

DroskStream *DroskProxyStream::createProxy(std::int64_t offset, std::int64_t length) {
  if (length_ > 0 && length != 0 && offset + length > length_) {
    fail(-1, 27, "length of proxy is greater than length of stream", kProxyStreamUnit, __LINE__);
    return nullptr;
  }
  return underlying_->createProxy(offset_ + offset, length);
}
