// A small reader and writer of uncompressed baseline TIFF files, in either
// byte order: the red-eye detector's eye templates are read with it and its
// diagnostic images written. One image file directory is read; the writer
// lays out a fixed one (directory at 8, sample arrays at 1024, pixels at
// 2048, one strip).
//
// Every operation reports failure by its result; nothing is thrown or
// printed. Reads past the end of the file give 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class JTIFF {
 public:
  JTIFF() = default;
  // Closes the file if it is still open.
  ~JTIFF();
  JTIFF(const JTIFF &) = delete;
  JTIFF &operator=(const JTIFF &) = delete;

  // Opens the file and reads the header (byte order, 42, directory offset).
  // False when the file does not open, the last system error telling why
  // (a folder, a FIFO, a device or a socket is refused at once), or when
  // the header is not a TIFF one.
  bool openRead(const char *path);
  // Reads the directory into the fields and the strip and sample tables and
  // returns the next directory's offset. Returns 0 and leaves the tables
  // empty when the file is refused: compressed (CCITT Group 3 or any other
  // scheme), rows per strip 0, more strips than the file can describe, strip
  // arrays that are not SHORT or LONG or do not lie in the file. Since a
  // single-directory file also answers 0, tagsRead() tells the two apart.
  std::uint32_t Read_Tags();
  bool tagsRead() const { return tagsRead_; }
  // Reads strip number `strip` into the buffer of `size` bytes; true when
  // all its bytes arrived. Refused when the tags were not read, the strip
  // does not exist, its bytes do not fit the buffer, lie beyond the file or
  // exceed its rows times the row bytes.
  bool readStrip(void *buffer, std::size_t size, std::uint32_t strip);

  // Creates the file and writes the header in the current byte order;
  // false when the byte order is neither 'I' nor 'M'.
  bool openWrite(const char *path);
  // Writes the fixed directory; false when samples per pixel is neither 1
  // nor 3 or the pixel data would not fit a 32-bit file.
  bool writeTags();
  // Writes the strip's bytes from `data` (`size` bytes, at least the strip
  // byte count) at the strip offset; true when all were written.
  bool writeData(const void *data, std::size_t size);
  // Closes the file; false when none was open or buffered bytes could not
  // be written out, so that a writer learns of a full disk.
  bool close();

  // The value at a file offset in the file's byte order; 0 on a short read.
  std::uint16_t read16(std::uint32_t offset);
  std::uint32_t read32(std::uint32_t offset);
  // Writes the value in the byte order; the offset after it, 0 on failure.
  std::uint32_t write16(std::uint16_t value, std::uint32_t offset);
  std::uint32_t write32(std::uint32_t value, std::uint32_t offset);

  // Image kinds by bits per pixel.
  enum ImageKind : std::int32_t { kBilevel = 0, kGrey8 = 1, kRgb8 = 3, kRgb16 = 5 };

  std::FILE *file = nullptr;
  char byteOrder = 'I';
  std::uint32_t newSubfileType = 0;
  std::uint32_t subfileType = 1;
  std::uint32_t imageWidth = 0;
  std::uint32_t imageLength = 0;
  std::uint32_t bitsPerSample = 0;
  std::uint32_t compression = 1;
  std::uint32_t photometricInterpretation = 2;
  std::uint32_t fillOrder = 1;
  std::uint32_t stripOffsets = 0;
  std::uint32_t orientation = 1;
  std::uint32_t samplesPerPixel = 1;
  std::uint32_t rowsPerStrip = 4294967295u;
  std::uint32_t stripByteCounts = 0;
  std::uint32_t minSampleValue = 0;
  std::uint32_t maxSampleValue = 1;
  std::uint32_t xResolution = 300;
  std::uint32_t yResolution = 300;
  std::uint32_t planarConfiguration = 1;
  std::uint32_t resolutionUnit = 2;
  std::uint32_t colorMap = 0;
  std::uint32_t stripsPerImage = 1;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t rowBytes = 0;
  std::int32_t imageKind = kBilevel;
  std::uint32_t ifdOffset = 8;
  std::vector<std::uint32_t> stripOffsetTable;
  std::vector<std::uint32_t> stripByteCountTable;
  std::vector<std::uint16_t> minSampleTable;
  std::vector<std::uint16_t> maxSampleTable;

 private:
  // Where a directory entry's values are, for the tags whose arrays are
  // read after the directory.
  struct Entry {
    bool present = false;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint64_t field = 0;  // file offset of the entry's value field
  };

  bool readBytes(std::uint64_t offset, unsigned char *bytes, std::size_t count);
  bool writeBytes(std::uint64_t offset, const unsigned char *bytes, std::size_t count);
  // Element i of a SHORT or LONG entry (element 0 when i is past its count):
  // inline in the value field when the values fit 4 bytes, else in the
  // array the field points to.
  std::uint32_t element(const Entry &entry, std::uint32_t i);
  // True when the entry is SHORT or LONG with at least `count` values that
  // lie in the file.
  bool arrayInFile(const Entry &entry, std::uint32_t count);
  bool readTables();
  std::uint32_t writeEntry(std::uint32_t at, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                           std::uint32_t value);

  std::uint64_t fileSize_ = 0;
  bool tagsRead_ = false;
  bool tagsWritten_ = false;
  Entry bitsEntry_, offsetsEntry_, countsEntry_, minEntry_, maxEntry_;
};
