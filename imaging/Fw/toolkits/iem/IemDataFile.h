// A text file of the toolkit, opened for reading (mode 0) or writing (mode
// 1, created or emptied), or a caller's output stream wrapped for writing.
#pragma once

#include <cstdint>
#include <ios>
#include <ostream>
#include <string>

class IemDataFile {
 public:
  enum : std::int32_t { kRead = 0, kWrite = 1 };

  // "Unknown file access mode: <mode>" before the file system is touched;
  // "Unable to open file: <name> for reading." / "... for writing." when
  // it cannot be opened (all "I/O error"). Only a regular file is read, and
  // a folder, a FIFO, a device or a socket is refused at once.
  IemDataFile(const std::string &fileName, std::int32_t accessMode);
  // The caller's stream, for writing; it stays the caller's.
  explicit IemDataFile(std::ostream &stream);
  IemDataFile(const IemDataFile &) = delete;
  IemDataFile &operator=(const IemDataFile &) = delete;
  virtual ~IemDataFile();

 protected:
  std::string fileName;
  std::int32_t accessMode;
  std::ios *stream = nullptr;
  bool ownsStream = false;
};
