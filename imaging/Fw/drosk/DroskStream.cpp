#include "DroskStream.h"

#include <cstdlib>

#include "DroskStreamError.h"

DroskStream::DroskStream() : status_(0), error_(std::string(), 0, std::string(), 0) {}
DroskStream::~DroskStream() = default;

std::int32_t DroskStream::status() const { return status_; }
const DroskError &DroskStream::error() const { return error_; }

void DroskStream::clearError() {
  status_ = 0;
  error_ = DroskError(std::string(), 0, std::string(), 0);
}

void DroskStream::fail(std::int32_t status, std::uint32_t code, const std::string &message, const char *file,
                       std::int32_t line) {
  status_ = status;
  error_ = DroskStreamError(code, message, file, line);
}

void DroskStream::failLike(const DroskStream &other, std::int32_t status) {
  error_ = other.error();
  status_ = status;
}

void *DroskStream::allocateBuffer(std::int64_t size) {
  void *block = size >= 0 && static_cast<std::uint64_t>(size) <= SIZE_MAX
                    ? std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size))
                    : nullptr;
  if (block == nullptr) fail(-1, 4, "failed to allocate " + std::to_string(size) + " bytes", "DroskStream", __LINE__);
  return block;
}

std::int32_t DroskStream::getReadBuffer(std::int64_t size, void **buffer, bool) {
  void *block = allocateBuffer(size);
  if (block == nullptr) return -1;
  *buffer = block;
  succeed();
  return 0;
}

std::int64_t DroskStream::getWriteBuffer(std::int64_t size, void **buffer, bool) {
  if (*buffer != nullptr) return size;
  void *block = allocateBuffer(size);
  if (block == nullptr) return -1;
  *buffer = block;
  return size;
}

void DroskStream::releaseBuffer(void *buffer) { std::free(buffer); }
