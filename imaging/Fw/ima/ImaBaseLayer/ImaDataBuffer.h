// A shared block of sample bytes, allocated lazily: constructors never
// allocate, the first request for the bytes does. Rect buffers that look at
// one block share one ImaDataBuffer.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"

class ImaDataBuffer : public DroskRefCount<DroskMutex> {
 public:
  explicit ImaDataBuffer(std::int32_t size, bool ownsBytes = true, std::uint8_t *memory = nullptr);
  ImaDataBuffer(const ImaDataBuffer &) = delete;
  ImaDataBuffer &operator=(const ImaDataBuffer &) = delete;
  virtual ~ImaDataBuffer();

  // Allocates the block unless it is there; ImaError 10 when that fails,
  // with the block left null.
  virtual void allocate();
  // Releases an owned block; the buffer then has none.
  virtual void free();
  // Copies `size` bytes of the other's block over this one, allocating this
  // block first. ImaError 3 when the other is smaller.
  virtual void copyFrom(const ImaDataBuffer &other);

  // Owned blocks come from new std::uint8_t[] (the buffer's own allocate,
  // or memory handed over with ownsBytes).
  std::uint8_t *bytes;
  bool ownsBytes;
  std::int32_t size;

 private:
  // Rect buffers cut from one unallocated block may first ask for it on
  // several render threads at once: one allocates, the others take its block.
  DroskMutex allocationLock;
};
