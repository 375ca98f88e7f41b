/*
 * Reads and writes uncompressed TIFF files through one stdio handle, with multi-byte values
 * decoded and encoded according to byteOrder. Reading goes openRead(), Read_Tags(), readStrip():
 * the directory fills the public fields, readTables() derives strip and sample tables from them,
 * and strips are then checked against those tables and the file size. Writing goes openWrite(),
 * writeTags(), writeData(), using a fixed layout with a single strip. The flags tagsRead_ and
 * tagsWritten_ enforce this order, and opening another file clears both.
 */
#include "JTIFF.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "DroskPlatform.h"

namespace JTIFFFile {

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint32_t kUncompressed = 1;
// The fixed layout the writer gives every file.
constexpr std::uint32_t kWriterIfd = 8;
// The directory at 8 takes 2 + 16 * 12 + 4 bytes and ends at 206, below these arrays. Each array
// holds three SHORTs, 6 bytes, hence 1024, 1030 and 1036. Any added entry or array must keep the
// ranges apart.
constexpr std::uint32_t kWriterArrays = 1024;
constexpr std::uint32_t kWriterMinima = 1030;
constexpr std::uint32_t kWriterMaxima = 1036;
constexpr std::uint32_t kWriterData = 2048;
// Must match the number of rows in the table of writeTags(), since it is also the entry count
// stored in the file.
constexpr std::uint16_t kWriterEntries = 16;

std::int32_t imageKindOf(std::uint32_t bitsPerPixel, std::int32_t previous) {
  switch (bitsPerPixel) {
    case 1: return JTIFF::kBilevel;
    case 8: return JTIFF::kGrey8;
    case 24: return JTIFF::kRgb8;
    case 48: return JTIFF::kRgb16;
    default: return previous;
  }
}

}  // namespace JTIFFFile

JTIFF::~JTIFF() { close(); }

// False when nothing was open as well as when fclose() fails. After writing, the result matters:
// buffered data may reach the disk only here, and the destructor drops it.
bool JTIFF::close() {
  if (file == nullptr) return false;
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  return closed;
}

bool JTIFF::readBytes(std::uint64_t offset, unsigned char *bytes, std::size_t count) {
  // fseek() takes a long, which has 32 bits on some platforms, so larger offsets are refused
  // before the cast.
  if (file == nullptr || offset > static_cast<std::uint64_t>(LONG_MAX)) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(bytes, 1, count, file) == count;
}

bool JTIFF::writeBytes(std::uint64_t offset, const unsigned char *bytes, std::size_t count) {
  if (file == nullptr || offset > static_cast<std::uint64_t>(LONG_MAX)) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  if (std::fwrite(bytes, 1, count, file) != count) return false;
  fileSize_ = std::max<std::uint64_t>(fileSize_, offset + count);
  return true;
}

// A failed read gives 0, the same as a stored 0. The bytes 01 02 mean 0x0102 for 'M' and 0x0201
// for 'I'.
std::uint16_t JTIFF::read16(std::uint32_t offset) {
  unsigned char b[2];
  if (!readBytes(offset, b, 2)) return 0;
  return static_cast<std::uint16_t>(byteOrder == 'M' ? (b[0] << 8) | b[1] : b[0] | (b[1] << 8));
}

std::uint32_t JTIFF::read32(std::uint32_t offset) {
  unsigned char b[4];
  if (!readBytes(offset, b, 4)) return 0;
  if (byteOrder == 'M')
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0];
}

// Returns the offset just after the value so that writes can be chained; 0 can mean failure
// because a success gives at least 2.
std::uint32_t JTIFF::write16(std::uint16_t value, std::uint32_t offset) {
  const unsigned char hi = static_cast<unsigned char>(value >> 8), lo = static_cast<unsigned char>(value);
  const unsigned char b[2] = {byteOrder == 'M' ? hi : lo, byteOrder == 'M' ? lo : hi};
  if (offset > UINT32_MAX - 2 || !writeBytes(offset, b, 2)) return 0;
  return offset + 2;
}

std::uint32_t JTIFF::write32(std::uint32_t value, std::uint32_t offset) {
  unsigned char b[4];
  for (int i = 0; i < 4; ++i) {
    const unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
    b[byteOrder == 'M' ? 3 - i : i] = byte;
  }
  if (offset > UINT32_MAX - 4 || !writeBytes(offset, b, 4)) return 0;
  return offset + 4;
}

bool JTIFF::openRead(const char *path) {
  close();
  tagsRead_ = tagsWritten_ = false;
  // Through the file layer, which opens only a regular file and never waits
  // on a FIFO or a device put in its place.
  drosk_platform::File opened;
  if (path == nullptr || !opened.open(path, "rb")) return false;
  file = static_cast<std::FILE *>(opened.release());
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  fileSize_ = size < 0 ? 0 : static_cast<std::uint64_t>(size);
  unsigned char order[2];
  if (readBytes(0, order, 2) && order[0] == order[1] && (order[0] == 'I' || order[0] == 'M')) {
    // Set before the 42 is read, because read16() decodes by it.
    byteOrder = static_cast<char>(order[0]);
    if (read16(2) == 42) {
      ifdOffset = read32(4);
      return true;
    }
  }
  close();
  return false;
}

// An index past the count falls back to element 0. Values of up to 4 bytes in total sit in the
// entry's own field, longer arrays at the offset stored there: two SHORTs are inline, three are
// not.
std::uint32_t JTIFF::element(const Entry &entry, std::uint32_t i) {
  if (i >= entry.count) i = 0;
  const std::uint64_t size = entry.type == JTIFFFile::kShort ? 2 : 4;
  const std::uint64_t base =
      std::uint64_t{entry.count} * size <= 4 ? entry.field : read32(static_cast<std::uint32_t>(entry.field));
  const std::uint64_t at = base + size * i;
  if (at > UINT32_MAX) return 0;
  return size == 2 ? read16(static_cast<std::uint32_t>(at)) : read32(static_cast<std::uint32_t>(at));
}

// Checked before a table is sized from the entry: `count` elements of a known type must end within
// the file.
bool JTIFF::arrayInFile(const Entry &entry, std::uint32_t count) {
  if (!entry.present || (entry.type != JTIFFFile::kShort && entry.type != JTIFFFile::kLong) || entry.count < count)
    return false;
  const std::uint64_t size = entry.type == JTIFFFile::kShort ? 2 : 4;
  const std::uint64_t base =
      std::uint64_t{entry.count} * size <= 4 ? entry.field : read32(static_cast<std::uint32_t>(entry.field));
  return base + size * count <= fileSize_;
}

// Reads the directory at ifdOffset and returns the offset of the next one. A result of 0 means the
// last directory or a failure; after a failure tagsRead_ stays false and readStrip() refuses.
// Scalar fields whose tags are absent keep their earlier values.
std::uint32_t JTIFF::Read_Tags() {
  tagsRead_ = false;
  stripOffsetTable.clear();
  stripByteCountTable.clear();
  minSampleTable.clear();
  maxSampleTable.clear();
  bitsEntry_ = offsetsEntry_ = countsEntry_ = minEntry_ = maxEntry_ = Entry();
  if (file == nullptr) return 0;
  const std::uint16_t n = read16(ifdOffset);
  std::uint32_t value = 0;
  for (std::uint32_t e = 0; e < n; ++e) {
    const std::uint64_t pos = std::uint64_t{ifdOffset} + 2 + 12 * std::uint64_t{e};
    // Entries past the end read as tag 0, which nothing takes.
    if (pos + 12 > fileSize_) break;
    const std::uint32_t at = static_cast<std::uint32_t>(pos);
    const std::uint16_t tag = read16(at);
    const std::uint16_t type = read16(at + 2);
    const std::uint32_t count = read32(at + 4);
    // A short text sits in the value field itself; the previous value stays.
    if (type == JTIFFFile::kAscii) {
      if (count > 4) value = read32(at + 8);
    } else if (type == JTIFFFile::kShort && count <= 2) {
      value = read16(at + 8);
    } else {
      value = read32(at + 8);
    }
    // For an array too long for the field, `value` is only its offset, so the entry's place is
    // kept too and readTables() fetches the elements through it.
    const Entry entry{true, type, count, pos + 8};
    switch (tag) {
      case 254: newSubfileType = value; break;
      case 255: subfileType = value; break;
      case 256: imageWidth = value; break;
      case 257: imageLength = value; break;
      case 258: bitsPerSample = value; bitsEntry_ = entry; break;
      case 259:
        compression = value;
        // Strips are handed over as raw samples: anything compressed,
        // CCITT Group 3 among it, would be read as noise.
        if (value != JTIFFFile::kUncompressed) return 0;
        break;
      case 262: photometricInterpretation = value; break;
      case 266: fillOrder = value; break;
      case 273: stripOffsets = value; offsetsEntry_ = entry; break;
      case 274: orientation = value; break;
      case 277: samplesPerPixel = value; break;
      case 278: rowsPerStrip = value; break;
      case 279: stripByteCounts = value; countsEntry_ = entry; break;
      case 280: minSampleValue = value; minEntry_ = entry; break;
      case 281: maxSampleValue = value; maxEntry_ = entry; break;
      case 282:
      case 283: {
        // A rational lies elsewhere in the file as two LONGs, numerator first. The integer
        // division drops the fraction: 725 / 10 gives 72.
        const std::uint32_t numerator = read32(value);
        const std::uint32_t denominator = read32(value + 4);
        (tag == 282 ? xResolution : yResolution) = denominator == 0 ? 0 : numerator / denominator;
        break;
      }
      case 284: planarConfiguration = value; break;
      case 296: resolutionUnit = value; break;
      case 320: colorMap = value; break;
      default: break;
    }
  }
  if (!readTables()) {
    stripOffsetTable.clear();
    stripByteCountTable.clear();
    minSampleTable.clear();
    maxSampleTable.clear();
    return 0;
  }
  tagsRead_ = true;
  // The link to the next directory follows the n entries: with 16 entries at offset 8 it is read
  // from 202.
  return read32(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{ifdOffset} + 2 + 12 * std::uint64_t{n},
                                                                   UINT32_MAX)));
}

bool JTIFF::readTables() {
  // A rows-per-strip of 0 would divide by zero; the TIFF rule is at least 1.
  if (rowsPerStrip == 0 || samplesPerPixel > 65535) return false;
  // Computed without overflow, so the default rows per strip gives one strip.
  const std::uint32_t strips = imageLength / rowsPerStrip + (imageLength % rowsPerStrip != 0 ? 1 : 0);
  // Each strip's offset and byte count must be in the file: the file's own
  // size bounds the tables.
  if (strips > 1 && (!arrayInFile(offsetsEntry_, strips) || !arrayInFile(countsEntry_, strips))) return false;
  stripsPerImage = strips;
  stripOffsetTable.resize(strips);
  stripByteCountTable.resize(strips);
  if (strips == 1) {
    stripOffsetTable[0] = stripOffsets;
    stripByteCountTable[0] = stripByteCounts;
  } else {
    for (std::uint32_t i = 0; i < strips; ++i) {
      stripOffsetTable[i] = element(offsetsEntry_, i);
      stripByteCountTable[i] = element(countsEntry_, i);
    }
  }
  minSampleTable.resize(samplesPerPixel);
  maxSampleTable.resize(samplesPerPixel);
  for (std::uint32_t i = 0; i < samplesPerPixel; ++i) {
    const bool oneSample = samplesPerPixel == 1;
    minSampleTable[i] =
        static_cast<std::uint16_t>(oneSample || !minEntry_.present ? minSampleValue : element(minEntry_, i));
    maxSampleTable[i] =
        static_cast<std::uint16_t>(oneSample || !maxEntry_.present ? maxSampleValue : element(maxEntry_, i));
  }
  if (samplesPerPixel == 1) {
    bitsPerPixel = bitsPerSample;
  } else if (samplesPerPixel == 3) {
    bitsPerPixel = 0;
    // One stored depth serves all three samples, because element() falls back to the first: a
    // single 8 gives 24.
    for (std::uint32_t i = 0; i < 3; ++i) bitsPerPixel += bitsEntry_.present ? element(bitsEntry_, i) : bitsPerSample;
  }
  // Rows are padded to whole bytes, so 10 bilevel pixels take 2.
  const std::uint64_t bytes = (std::uint64_t{imageWidth} * bitsPerPixel + 7) / 8;
  if (bytes > UINT32_MAX) return false;
  rowBytes = static_cast<std::uint32_t>(bytes);
  imageKind = JTIFFFile::imageKindOf(bitsPerPixel, imageKind);
  return true;
}

// Copies one strip as stored. The strip may be smaller than the buffer, whose remaining bytes are
// then left as they were.
bool JTIFF::readStrip(void *buffer, std::size_t size, std::uint32_t strip) {
  if (file == nullptr || !tagsRead_ || buffer == nullptr || strip >= stripOffsetTable.size()) return false;
  const std::uint32_t bytes = stripByteCountTable[strip];
  const std::uint64_t offset = stripOffsetTable[strip];
  if (bytes > size || offset + bytes > fileSize_) return false;
  if (rowBytes > 0) {
    const std::uint64_t first = std::uint64_t{strip} * rowsPerStrip;
    // The last strip may have fewer rows: with 100 rows at 30 per strip, strip 3 starts at row 90
    // and has 10.
    const std::uint64_t rows = std::min<std::uint64_t>(rowsPerStrip, imageLength - first);
    if (bytes > rows * rowBytes) return false;
  }
  return readBytes(offset, static_cast<unsigned char *>(buffer), bytes);
}

// byteOrder must already be 'I' or 'M', as the header and everything after it are encoded by it.
// An existing file at the path is emptied.
bool JTIFF::openWrite(const char *path) {
  if (byteOrder != 'I' && byteOrder != 'M') return false;
  close();
  tagsRead_ = tagsWritten_ = false;
  fileSize_ = 0;
  file = std::fopen(path, "w+b");
  if (file == nullptr) return false;
  ifdOffset = JTIFFFile::kWriterIfd;
  const unsigned char order[2] = {static_cast<unsigned char>(byteOrder), static_cast<unsigned char>(byteOrder)};
  if (writeBytes(0, order, 2) && write16(42, 2) != 0 && write32(ifdOffset, 4) != 0) return true;
  close();
  return false;
}

std::uint32_t JTIFF::writeEntry(std::uint32_t at, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                                std::uint32_t value) {
  // Returns the offset of the next entry, or 0 on failure. Writing a single SHORT as a LONG would
  // misplace it for 'M': 8 would be stored as 00 00 00 08, and its first two bytes read back as 0.
  if (write16(tag, at) == 0 || write16(type, at + 2) == 0 || write32(count, at + 4) == 0) return 0;
  // A single SHORT sits in the first two bytes of the value field.
  if (type == JTIFFFile::kShort && count == 1)
    return write16(static_cast<std::uint16_t>(value), at + 8) != 0 && write16(0, at + 10) != 0 ? at + 12 : 0;
  return write32(value, at + 8) != 0 ? at + 12 : 0;
}

bool JTIFF::writeTags() {
  using JTIFFFile::kLong;
  using JTIFFFile::kShort;
  if (file == nullptr || (samplesPerPixel != 1 && samplesPerPixel != 3) || bitsPerSample > 65535) return false;
  // Rows padded to whole bytes (the TIFF rule), in 64 bits so that a large
  // image is refused instead of getting a wrapped byte count.
  const std::uint64_t row = (std::uint64_t{imageWidth} * bitsPerSample * samplesPerPixel + 7) / 8;
  const std::uint64_t room = UINT32_MAX - JTIFFFile::kWriterData;
  // Dividing avoids overflow in the product, and `room` leaves space for the 2048 bytes before the
  // samples. 100 x 50 RGB pixels at 8 bits give 300 * 50 = 15,000 bytes.
  if (row != 0 && imageLength > room / row) return false;
  const std::uint32_t byteCount = static_cast<std::uint32_t>(row * imageLength);
  const bool three = samplesPerPixel == 3;
  const std::uint32_t perSample = three ? 3 : 1;
  // Rows stay in ascending tag order, as TIFF requires. With three samples, tags 258, 280 and 281
  // carry an array's offset in place of the value.
  const struct {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  } entries[JTIFFFile::kWriterEntries] = {
      {254, kLong, 1, 0},
      {255, kShort, 1, 1},
      {256, kLong, 1, imageWidth},
      {257, kLong, 1, imageLength},
      {258, kShort, perSample, three ? JTIFFFile::kWriterArrays : bitsPerSample},
      {259, kShort, 1, compression},
      {262, kShort, 1, photometricInterpretation},
      {266, kShort, 1, fillOrder},
      {273, kLong, 1, JTIFFFile::kWriterData},
      {274, kShort, 1, orientation},
      {277, kShort, 1, samplesPerPixel},
      {278, kLong, 1, imageLength},
      {279, kLong, 1, byteCount},
      {280, kShort, perSample, three ? JTIFFFile::kWriterMinima : minSampleValue},
      {281, kShort, perSample, three ? JTIFFFile::kWriterMaxima : maxSampleValue},
      {284, kShort, 1, planarConfiguration},
  };
  std::uint32_t at = write16(JTIFFFile::kWriterEntries, ifdOffset);
  for (const auto &e : entries)
    if (at == 0 || (at = writeEntry(at, e.tag, e.type, e.count, e.value)) == 0) return false;
  if (write32(0, at) == 0) return false;
  if (three) {
    // The order must follow the layout constants: each value is written three times, filling the 6
    // bytes up to the next array.
    const std::uint32_t values[3] = {bitsPerSample, minSampleValue, maxSampleValue};
    std::uint32_t where = JTIFFFile::kWriterArrays;
    for (std::uint32_t v : values)
      for (int i = 0; i < 3; ++i)
        if ((where = write16(static_cast<std::uint16_t>(v), where)) == 0) return false;
  }
  // writeData() takes its position and length from these fields. The flag is set last, so a
  // directory that failed halfway after openWrite() blocks the samples.
  stripOffsets = JTIFFFile::kWriterData;
  rowsPerStrip = imageLength;
  stripByteCounts = byteCount;
  tagsWritten_ = true;
  return true;
}

// A larger buffer is accepted, but only stripByteCounts bytes are written. An image of no bytes
// succeeds without a write, even with null data.
bool JTIFF::writeData(const void *data, std::size_t size) {
  if (file == nullptr || !tagsWritten_ || (data == nullptr && stripByteCounts > 0) || size < stripByteCounts)
    return false;
  return stripByteCounts == 0 ||
         writeBytes(stripOffsets, static_cast<const unsigned char *>(data), stripByteCounts);
}
