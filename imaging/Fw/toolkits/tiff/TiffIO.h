// The state of one open TIFF file: open mode, flags, byte order, the last
// link of the main directory chain and the storage back-end.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "TiffHandleIO.h"

namespace drosk_platform {
class File;
}

class TiffIO {
 public:
  enum Mode { kReadOnly, kReadWrite, kReadWriteCreate, kReadWriteCreateTruncate };

  enum Flag : std::uint32_t {
    kFillMsbFirst = 0x1,
    kFillLsbFirst = 0x2,
    kFillOrderBits = 0x3,
    kWriting = 0x4,
    kSwap = 0x8,
    kOwnBuffer = 0x10,
    kTiled = 0x20,
    kMapped = 0x40,
    kChop = 0x80,
  };

  // Over an open file, which belongs to the state from now on.
  TiffIO(std::unique_ptr<drosk_platform::File> file, const std::string &name, const std::string &mode);
  // Over a caller's buffer, which stays the caller's.
  TiffIO(void *buffer, std::uint32_t size, const std::string &mode);
  TiffIO(const TiffIO &) = delete;
  TiffIO &operator=(const TiffIO &) = delete;
  ~TiffIO();

  static Mode parseMode(const std::string &mode);
  // Opens the named file with the disposition of the mode.
  static std::unique_ptr<TiffIO> openFile(const std::string &name, const std::string &mode);

  // The flags that the mode letters set, applied in order on top of `flags`.
  void applyModeLetters(const std::string &mode);

  // Maps the file (size 0: its present size); false, with the mapped flag
  // cleared, when it cannot be mapped.
  bool mapFile(std::uint32_t size);
  unsigned char *mappedBase() const;

  std::uint64_t size() { return backEnd_ ? backEnd_->size() : 0; }
  std::uint64_t readLimit() { return backEnd_ ? backEnd_->readLimit() : 0; }
  void close();

  std::uint32_t read(void *buffer, std::uint32_t count) { return backEnd_ ? backEnd_->read(buffer, count) : 0; }
  std::uint32_t write(const void *buffer, std::uint32_t count) { return backEnd_ ? backEnd_->write(buffer, count) : 0; }
  std::int64_t seek(std::int64_t offset, int whence) { return backEnd_ ? backEnd_->seek(offset, whence) : -1; }
  // True when the position is reached exactly.
  bool seekTo(std::uint64_t offset) { return seek(static_cast<std::int64_t>(offset), 0) == static_cast<std::int64_t>(offset); }

  // Byte order: each does nothing unless the swap flag is set.
  void swab(std::uint16_t &value) const;
  void swab(std::uint32_t &value) const;
  void swabArray(std::uint16_t *values, std::uint32_t count) const;
  void swabArray(std::uint32_t *values, std::uint32_t count) const;
  void swabArray(double *values, std::uint32_t count) const;

  std::uint32_t flags() const { return flags_; }
  bool has(Flag flag) const { return (flags_ & flag) != 0; }
  void set(Flag flag) { flags_ |= flag; }
  void clear(Flag flag) { flags_ &= ~static_cast<std::uint32_t>(flag); }
  void setFlags(std::uint32_t flags) { flags_ = flags; }

  const std::string &name() const { return name_; }
  Mode mode() const { return mode_; }
  bool writable() const { return mode_ != kReadOnly; }
  bool bigEndian() const { return bigEndian_; }
  void setBigEndian(bool big) { bigEndian_ = big; }
  std::uint32_t lastLink() const { return lastLink_; }
  void setLastLink(std::uint32_t position) { lastLink_ = position; }

  drosk_platform::File *file() const { return file_.get(); }
  // Closes and forgets the file (the back-ends' close).
  void releaseFile();

  // Offsets of the directories read so far, so that a chain or a pointer
  // that returns to one ends the reading.
  std::set<std::uint32_t> &directoriesRead() { return directoriesRead_; }

 private:
  std::unique_ptr<TiffHandleIO> backEnd_;
  std::uint32_t flags_ = kFillMsbFirst;
  std::string name_;
  Mode mode_;
  bool bigEndian_ = false;
  std::unique_ptr<drosk_platform::File> file_;
  std::uint32_t lastLink_ = 4;
  std::set<std::uint32_t> directoriesRead_;
};
