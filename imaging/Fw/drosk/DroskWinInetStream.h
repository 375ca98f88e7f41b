// The stream of an "http:" specifier. This product reads no data over the
// network: after the specifier and mode checks every open is refused with
// error 22 without connecting, and the stream stays unusable (status -1).
#pragma once

#include <string>

#include "DroskPhysicalStream.h"

class DroskWinInetStream : public DroskPhysicalStream {
 public:
  DroskWinInetStream(const std::u16string &specifier, const std::string &mode);
  ~DroskWinInetStream() override;

  std::int64_t read(void *destination, std::int64_t count, void **where) override;
  std::int64_t write(const void *source, std::int64_t count) override;
  std::int32_t tell(std::int64_t *position) override;
  std::int32_t setPosition(std::int64_t position) override;
  std::int32_t seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t length() override;
  // The internet handle of the opened address; never one here.
  void *internetHandle() const { return nullptr; }
};
