// A window onto a physical stream: an offset and an optional length (0: up
// to the end) with a position of its own. Every access to the underlying
// stream is positioned and made under its lock, so several windows on one
// stream can be used from several threads. Windows never nest: a window of a
// window is made on the underlying stream.
#pragma once

#include "DroskPhysicalStream.h"
#include "DroskStream.h"

class DroskProxyStream : public DroskStream {
 public:
  DroskProxyStream(DroskPhysicalStream *underlying, std::int64_t offset, std::int64_t length);
  // Deletes the underlying stream when it owns it.
  ~DroskProxyStream() override;

  std::int32_t getReadBuffer(std::int64_t size, void **buffer, bool allocate) override;
  std::int64_t getWriteBuffer(std::int64_t size, void **buffer, bool allocate) override;
  void releaseBuffer(void *buffer) override;
  std::int64_t read(void *destination, std::int64_t count, void **where) override;
  std::int64_t write(const void *source, std::int64_t count) override;
  std::int32_t tell(std::int64_t *position) override;
  std::int32_t setPosition(std::int64_t position) override;
  std::int32_t seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t length() override;
  DroskStream *createProxy(std::int64_t offset, std::int64_t length) override;
  DroskStream *physicalStream() override { return underlying_; }

  void setOwnsUnderlying(bool owns) { ownsUnderlying_ = owns; }

 private:
  // Moves the underlying stream to this window's position; takes over its
  // failure (with its status) when that fails.
  bool positionUnderlying();
  std::int32_t failPosition(bool pastEnd, std::int32_t line);

  DroskPhysicalStream *underlying_;
  std::int64_t offset_;
  std::int64_t length_;
  std::int64_t position_ = 0;
  bool ownsUnderlying_ = false;
};
