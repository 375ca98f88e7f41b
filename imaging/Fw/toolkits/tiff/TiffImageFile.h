// A TIFF file: its header, open-file state and main directories.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DirPath.h"
#include "TiffDirectory.h"

namespace drosk_platform {
class File;
}
class TiffIO;

class TiffImageFile {
 public:
  TiffImageFile();
  TiffImageFile(const TiffImageFile &) = delete;
  TiffImageFile &operator=(const TiffImageFile &) = delete;
  // Releases the file without writing anything.
  virtual ~TiffImageFile();

  void open(const std::string &name, const std::string &mode);
  // On a file the caller opened; the file object owns it from now on.
  void openHandle(std::unique_ptr<drosk_platform::File> handle, const std::string &name, const std::string &mode);
  // Over a caller's buffer, which stays the caller's.
  void openMemory(void *buffer, std::uint32_t size, const std::string &mode);
  // Writes the directories when the mode allows writing; `sizeOut` gets the
  // file's size or the number of buffer bytes used.
  void close(std::uint32_t *sizeOut = nullptr);

  TiffDirectory *findDirectory(const DirPath &path) const;
  TiffTagEntry *getTag(std::uint32_t tag, const DirPath &path) const;
  void setTag(const TiffTagEntry &entry, const DirPath &path);
  void setGenericTag(DirPath path);
  TiffDirectory *getDirectory(std::uint32_t index) const;
  std::uint32_t numberOfDirectories() const { return static_cast<std::uint32_t>(directories_.size()); }
  TiffDirectory *createMainDirectory();

  void readDirectories();
  void writeDirectories();

  const std::string &name() const { return name_; }
  bool isBigEndian() const { return byteOrder_ == 0x4D4D; }
  TiffIO *io() const { return io_.get(); }

 private:
  void setUp(const std::string &mode);
  void readHeader();
  void writeHeader();

  std::uint16_t byteOrder_ = 0;
  std::uint16_t magic_ = 0;
  std::uint32_t firstOffset_ = 0;
  std::unique_ptr<TiffIO> io_;
  std::vector<std::unique_ptr<TiffDirectory>> directories_;
  std::string name_;
};
