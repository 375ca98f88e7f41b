// Storage read through a mapped view of the file; the file itself stays
// open for its size and its closing.
#pragma once

#include <memory>

#include "TiffFileIO.h"

namespace drosk_platform {
class FileView;
}

class TiffMemMapIO : public TiffFileIO {
 public:
  TiffMemMapIO(TiffIO &io, std::unique_ptr<drosk_platform::FileView> view);
  ~TiffMemMapIO() override;
  // Transfers stop at the end of the view.
  std::uint32_t read(void *buffer, std::uint32_t count) override;
  std::uint32_t write(const void *buffer, std::uint32_t count) override;
  std::int64_t seek(std::int64_t offset, int whence) override;
  void close() override;
  unsigned char *base() const;

 private:
  std::unique_ptr<drosk_platform::FileView> view_;
  std::uint64_t position_ = 0;
  std::uint32_t mappedSize_;
  // Starts at the view's size: the mapped bytes are the file's existing data.
  std::uint64_t highWater_;
};
