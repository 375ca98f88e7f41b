/*
 * Finds the size, precision and component count of a JPEG stream without decoding it. One walk
 * over the markers serves three inputs: each read overload wraps its source in a Bytes reader,
 * which gives bytes in order and passes over segments. The file and handle overloads note the
 * position first and put it back afterwards, whether or not a frame was found.
 */
#include "JpegFrameHeader.h"

namespace jpeg_frame_header {

// The bytes of a stream, read forward.
class Bytes {
 public:
  virtual ~Bytes() = default;
  // False at the end.
  virtual bool next(std::uint8_t &byte) = 0;
  virtual bool skip(std::size_t count) = 0;

  // High byte first: 0x01 then 0x2C gives 300. The value is untouched when either byte is missing.
  bool word(std::uint16_t &value) {
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (!next(high) || !next(low)) return false;
    value = static_cast<std::uint16_t>(high << 8 | low);
    return true;
  }
};

class FileBytes : public Bytes {
 public:
  explicit FileBytes(std::FILE *file) : file(file) {}
  bool next(std::uint8_t &byte) override {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    byte = static_cast<std::uint8_t>(c);
    return true;
  }
  bool skip(std::size_t count) override {
    // Bytes are read, not sought over, because fseek can move past a file's end without failing
    // and hide a segment cut short.
    for (; count > 0; --count)
      if (std::fgetc(file) == EOF) return false;
    return true;
  }

 private:
  std::FILE *file;
};

class HandleBytes : public Bytes {
 public:
  explicit HandleBytes(InternetHandle handle) : handle(handle) {}
  bool next(std::uint8_t &byte) override {
    std::uint32_t got = 0;
    // A call that succeeds with no bytes is the end, so the count is tested too.
    return InternetReadFile(handle, &byte, 1, &got) != 0 && got == 1;
  }
  // A segment is passed over by moving the position, not read.
  bool skip(std::size_t count) override {
    std::int32_t high = 0;
    return InternetSetFilePointer(handle, static_cast<std::int32_t>(count), &high, kInternetFromCurrent, 0) !=
           kInternetInvalidPosition;
  }

 private:
  InternetHandle handle;
};

class MemoryBytes : public Bytes {
 public:
  MemoryBytes(const unsigned char *data, std::size_t size) : data(data), size(size) {}
  bool next(std::uint8_t &byte) override {
    if (at >= size) return false;
    byte = data[at++];
    return true;
  }
  bool skip(std::size_t count) override {
    // Since at never exceeds size, the subtraction cannot wrap, whereas at + count could.
    if (count > size - at) return false;
    at += count;
    return true;
  }

 private:
  const unsigned char *data;
  std::size_t size;
  std::size_t at = 0;
};

// C4, C8 and CC lie in the range but are no frames: Huffman tables, a reserved code and arithmetic
// conditioning.
bool isFrameMarker(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length word.
bool standsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

bool walk(Bytes &bytes, JpegFrameHeader &header) {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  if (!bytes.next(first) || !bytes.next(second) || first != 0xFF || second != 0xD8) return false;
  for (;;) {
    std::uint8_t byte = 0;
    do {
      if (!bytes.next(byte)) return false;
    } while (byte != 0xFF);
    // Any number of 0xFF fill bytes may stand before a marker code.
    do {
      if (!bytes.next(byte)) return false;
    } while (byte == 0xFF);
    if (byte == 0x00 || standsAlone(byte)) continue;
    if (byte == 0xD9 || byte == 0xDA) return false;
    std::uint16_t length = 0;
    if (!bytes.word(length)) return false;
    if (length < 2) {
      header.badLength = true;
      return false;
    }
    if (isFrameMarker(byte)) {
      header.marker = byte;
      // Eight is the length word (2), precision (1), height (2), width (2) and component count
      // (1).
      return length >= 8 && bytes.next(header.precision) && bytes.word(header.height) && bytes.word(header.width) &&
             bytes.next(header.components);
    }
    // The length counts its own two bytes, which are already read.
    if (!bytes.skip(length - 2u)) return false;
  }
}

}  // namespace jpeg_frame_header

bool JpegFrameHeader::read(std::FILE *file) {
  const long start = std::ftell(file);
  if (start < 0) return false;
  jpeg_frame_header::FileBytes bytes(file);
  const bool found = jpeg_frame_header::walk(bytes, *this);
  std::clearerr(file);
  // The seek stands first so that it runs even when nothing was found.
  return std::fseek(file, start, SEEK_SET) == 0 && found;
}

bool JpegFrameHeader::read(const unsigned char *data, std::size_t size) {
  jpeg_frame_header::MemoryBytes bytes(data, size);
  return jpeg_frame_header::walk(bytes, *this);
}

bool JpegFrameHeader::read(InternetHandle handle) {
  std::int32_t high = 0;
  const std::uint32_t start = InternetSetFilePointer(handle, 0, &high, kInternetFromCurrent, 0);
  if (start == kInternetInvalidPosition) return false;
  jpeg_frame_header::HandleBytes bytes(handle);
  const bool found = jpeg_frame_header::walk(bytes, *this);
  std::int32_t back = high;
  return InternetSetFilePointer(handle, static_cast<std::int32_t>(start), &back, kInternetFromStart, 0) !=
             kInternetInvalidPosition &&
         found;
}
