// A file read as a text stream through the file layer, for a reader that
// parses with the standard streams: unlike std::ifstream it opens only a
// regular file, and at once, so a FIFO or a device in the file's place is
// refused rather than waited on and a folder is told as a folder (by the
// last system error) rather than opened and found empty.
#pragma once

#include <istream>
#include <streambuf>
#include <string>

#include "DroskPlatform.h"

namespace drosk_platform {

class FileInputStream : public std::istream {
 public:
  // Opened in the runtime's text mode, as std::ifstream opens by default.
  // A file that does not open leaves the stream failed (`is_open` false)
  // with the last system error telling why.
  explicit FileInputStream(const std::string &path);
  FileInputStream(const FileInputStream &) = delete;
  FileInputStream &operator=(const FileInputStream &) = delete;

  bool is_open() const { return buffer_.file.isOpen(); }

 private:
  class Buffer : public std::streambuf {
   public:
    File file;

   protected:
    // A failed read makes the stream bad, as a file stream's does.
    int_type underflow() override;

   private:
    char data_[8192];
  };

  Buffer buffer_;
};

}  // namespace drosk_platform
