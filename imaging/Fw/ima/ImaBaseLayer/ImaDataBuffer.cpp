#include "ImaDataBuffer.h"

#include <cstring>
#include <string>

#include "DroskMutexLock.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"

ImaDataBuffer::ImaDataBuffer(std::int32_t size_, bool ownsBytes_, std::uint8_t *memory)
    : bytes(memory), ownsBytes(ownsBytes_), size(size_) {}

ImaDataBuffer::~ImaDataBuffer() { ImaDataBuffer::free(); }

void ImaDataBuffer::allocate() {
  DroskMutexLock hold(&allocationLock);
  if (bytes != nullptr) return;
  try {
    if (size < 0) throw std::bad_alloc();
    bytes = new std::uint8_t[static_cast<std::size_t>(size)];
  } catch (...) {
    bytes = nullptr;
    ImaError error(10, "\nUnknown exception allocating data buffer", "ImaDataBuffer", __LINE__);
    error.setMessage(std::string(error.getMessage()) + ImaCoreMisc::systemErrorReport());
    throw error;
  }
}

void ImaDataBuffer::free() {
  // An owned empty block is released too: it was allocated all the same.
  if (ownsBytes && bytes != nullptr) delete[] bytes;
  bytes = nullptr;
}

void ImaDataBuffer::copyFrom(const ImaDataBuffer &other) {
  if (other.size < size) throw ImaError(3, "Source buffer is too small", "ImaDataBuffer", __LINE__);
  allocate();
  // A source that was never allocated holds no defined bytes to copy.
  if (other.bytes != nullptr && size > 0) std::memmove(bytes, other.bytes, static_cast<std::size_t>(size));
}
