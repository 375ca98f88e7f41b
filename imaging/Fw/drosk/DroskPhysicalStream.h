// A stream that holds data itself (a file, a memory region, a network
// resource), with the lock that its windows take around every positioned
// access.
#pragma once

#include "DroskMutex.h"
#include "DroskStream.h"

class DroskPhysicalStream : public DroskStream {
 public:
  // A window onto this stream that does not own it; null when it cannot be
  // made.
  DroskStream *createProxy(std::int64_t offset, std::int64_t length) override;
  DroskStream *physicalStream() override { return this; }
  virtual void lock() { mutex_.lock(); }
  virtual void unlock() { mutex_.unlock(); }

 private:
  DroskMutex mutex_;
};
