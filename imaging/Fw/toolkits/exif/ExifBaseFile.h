// One stdio stream of the Exif library: a file opened for reading or
// updating, a created file or a self-deleting temporary file, read and
// written in whole blocks. Every operation answers 1 for success and 0 for
// failure unless said otherwise; nothing is thrown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// 1 opens for reading and writing; any other value for reading only.
enum NIFOpenMode { NIF_OPEN_READ = 0, NIF_OPEN_UPDATE = 1 };

class ExifBaseFile {
 public:
  ExifBaseFile();
  // A copy owns its own copy of the name and never the source's stream or
  // buffers: it starts closed (reopen it by name with ExifOpen) and does not
  // delete a temporary file it did not make.
  ExifBaseFile(const ExifBaseFile &other);
  ExifBaseFile &operator=(const ExifBaseFile &other);
  virtual ~ExifBaseFile();

  // Creates a new file in a new private folder of its own under the
  // temporary folder (the environment's TMP, TEMP or TMPDIR, else the
  // platform's own); folder and file are made exclusively, so nothing
  // already there is ever taken over, and both go when the file is removed.
  int ExifOpenAsTempFile();
  int ExifOpenByFileName(const char *name, NIFOpenMode mode);
  // Reopens the kept name; 0 when there is none or it does not open (a
  // folder, a FIFO, a device or a socket is refused at once, the last
  // system error telling which).
  int ExifOpen(NIFOpenMode mode);
  // Creates or truncates `name`; the name is not kept.
  int ExifCreateByFileName(const char *name);
  // 0 when no stream is open or closing fails. A temporary file is deleted
  // when `removeTemp` is nonzero.
  int ExifClose(int removeTemp);
  // 0 on success, nonzero on failure (the runtime's convention).
  int ExifSeek(int offset, int whence);
  // The stream's position, -1 when it cannot be told.
  int ExifFpos();
  int ExifWrite(const unsigned char *data, int len);
  // 1 only when all `len` bytes were read. A read cut short leaves the bytes
  // it got and zeros after them, and answers 0.
  int ExifRead(unsigned char *buf, int len);
  // The bytes read (up to `len`, fewer at the end of the file), -1 on a
  // stream error: for copying a file in blocks.
  int ExifReadSome(unsigned char *buf, int len);
  int ExifEOF();

  const char *getFileName() const { return fileName; }
  short IsOpen() const { return isOpen; }
  std::FILE *getFp() const { return fp; }

 protected:
  // Closes any stream held (deleting a temporary file when `removeTemp`),
  // so that a stream always has exactly one owner and is closed once.
  void dropStream(int removeTemp);
  // Takes over an open stream (closing any stream held before).
  void adoptStream(std::FILE *stream);
  void setFileName(const char *name);
  // The parser's scan block in file mode: owned, allocated when first needed.
  bool ensureOwnedParseBuffer(int size);
  void releaseParseBuffer();

  std::FILE *fp = nullptr;
  short isTempFile = 0;
  // The parser's read-buffer state (ExifParser).
  std::int32_t scanPos = 0;
  std::int32_t bufPos = 0;
  std::int32_t bufRemaining = 0;
  unsigned char *parseBuffer = nullptr;
  char *fileName = nullptr;
  // The private folder of a temporary file; empty for any other file.
  std::string tempFolder;
  // The caller's JPEG bytes in memory mode; never owned.
  const unsigned char *memData = nullptr;
  std::uint32_t memSize = 0;
  // 1 reads go through `fp`, 0 they come from the memory data.
  std::uint32_t fileMode = 0;
  short isOpen = 0;

 private:
  void copyFrom(const ExifBaseFile &other);
  bool ownsParseBuffer_ = false;
};
