// A stream over a file of the runtime, opened from a specifier ("file:" and
// a path, or a bare path) and one of the runtime's six open modes.
#pragma once

#include <string>

#include "DroskPhysicalStream.h"
#include "DroskPlatform.h"

class DroskFileStream : public DroskPhysicalStream {
 public:
  // Status -1 with the reason in `error` when the file did not open.
  DroskFileStream(const std::u16string &specifier, const std::string &mode);
  ~DroskFileStream() override;

  std::int64_t read(void *destination, std::int64_t count, void **where) override;
  std::int64_t write(const void *source, std::int64_t count) override;
  std::int32_t tell(std::int64_t *position) override;
  std::int32_t setPosition(std::int64_t position) override;
  std::int32_t seek(std::int64_t offset, std::int32_t origin) override;
  std::int64_t length() override;
  // The runtime's open file, for a decoder that reads the same file.
  void *fileHandle() const { return file_.handle(); }

 private:
  drosk_platform::File file_;
};
