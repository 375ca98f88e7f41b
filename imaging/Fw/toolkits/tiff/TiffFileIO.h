// Storage in a file through the platform's buffered file.
#pragma once

#include "TiffHandleIO.h"

class TiffIO;

class TiffFileIO : public TiffHandleIO {
 public:
  explicit TiffFileIO(TiffIO &io) : io_(io) {}
  std::uint32_t read(void *buffer, std::uint32_t count) override;
  std::uint32_t write(const void *buffer, std::uint32_t count) override;
  std::int64_t seek(std::int64_t offset, int whence) override;
  std::uint64_t size() override;
  void close() override;

 protected:
  TiffIO &io_;

 private:
  // The runtime wants a seek between a read and a write on one stream.
  enum class LastTransfer { kNone, kRead, kWrite };
  void switchTo(LastTransfer next);
  LastTransfer last_ = LastTransfer::kNone;
};
