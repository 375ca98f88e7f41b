// Positioning, raw reads and byte-order-aware reads of the Exif parser, in
// both the file and the memory mode.
#include <cstring>
#include <utility>

#include "ExifParser.h"

namespace exif_parser_reads {

std::uint32_t decode(const unsigned char *p, int bytes, bool littleEndian) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const int at = littleEndian ? bytes - 1 - i : i;
    value = value << 8 | p[at];
  }
  return value;
}

}  // namespace exif_parser_reads

int ExifParser::ParseSeek(int pos) {
  if (pos < 0) return kExifSeekFailed;
  if (fileMode == 0) {
    if (static_cast<std::uint32_t>(pos) > memSize) return kExifSeekFailed;
    bufPos = pos;
    return kExifOk;
  }
  return fp != nullptr && std::fseek(fp, pos, SEEK_SET) == 0 ? kExifOk : kExifSeekFailed;
}

int ExifParser::ParseSkip(int n) {
  if (fileMode == 0) {
    const std::int64_t target = static_cast<std::int64_t>(bufPos) + n;
    if (target < 0 || target > static_cast<std::int64_t>(memSize)) return kExifSeekFailed;
    bufPos = static_cast<std::int32_t>(target);
    return kExifOk;
  }
  return fp != nullptr && std::fseek(fp, n, SEEK_CUR) == 0 ? kExifOk : kExifSeekFailed;
}

int ExifParser::ParseTell() {
  if (fileMode == 0) return bufPos;
  if (fp == nullptr) return kExifTellFailed;
  const long position = std::ftell(fp);
  return position < 0 || position > 0x7FFFFFFFL ? kExifTellFailed : static_cast<int>(position);
}

int ExifParser::ParseRead(unsigned char *buf, int n) {
  if (n < 0) return kExifReadFailed;
  if (fileMode == 0) {
    if (static_cast<std::int64_t>(bufPos) + n > static_cast<std::int64_t>(memSize)) return kExifReadFailed;
    if (n > 0) std::memcpy(buf, memData + bufPos, static_cast<std::size_t>(n));
    bufPos += n;
    return 1;
  }
  // A read cut short by the end of the file fails too: nothing is made up.
  if (fp == nullptr || std::fread(buf, 1, static_cast<std::size_t>(n), fp) != static_cast<std::size_t>(n))
    return kExifReadFailed;
  return 1;
}

int ExifParser::readAt(std::int64_t pos, unsigned char *buf, int n) {
  if (pos < 0 || pos + n > dataSize_) return kExifReadFailed;
  const int status = ParseSeek(static_cast<int>(pos));
  if (status != kExifOk) return status;
  return ParseRead(buf, n) < 0 ? kExifReadFailed : kExifOk;
}

int ExifParser::FreadJPEGByte(int &value) {
  unsigned char bytes[1];
  if (ParseRead(bytes, 1) < 0) return kExifReadFailed;
  value = bytes[0];
  return kExifOk;
}

int ExifParser::FreadJPEGWord(int &value) {
  unsigned char bytes[2];
  if (ParseRead(bytes, 2) < 0) return kExifReadFailed;
  value = static_cast<int>(exif_parser_reads::decode(bytes, 2, false));
  return kExifOk;
}

int ExifParser::FreadJPEGDWord(int &value) {
  unsigned char bytes[4];
  if (ParseRead(bytes, 4) < 0) return kExifReadFailed;
  value = static_cast<int>(exif_parser_reads::decode(bytes, 4, false));
  return kExifOk;
}

int ExifParser::MemReadMarshaledWord(const unsigned char *p) const {
  return static_cast<int>(exif_parser_reads::decode(p, 2, fileByteOrder == 1));
}

int ExifParser::MemReadMarshaledShort(const unsigned char *p) const {
  return static_cast<std::int16_t>(exif_parser_reads::decode(p, 2, fileByteOrder == 1));
}

int ExifParser::MemReadMarshaledLong(const unsigned char *p) const {
  return static_cast<int>(exif_parser_reads::decode(p, 4, fileByteOrder == 1));
}

float ExifParser::MemReadMarshaledFloat(unsigned char *p) const {
  if (fileByteOrder != hostByteOrder) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
  float value;
  std::memcpy(&value, p, 4);
  return value;
}

int ExifParser::FreadMarshaledIFDWord(int &value) {
  unsigned char bytes[2];
  if (ParseRead(bytes, 2) < 0) return kExifReadFailed;
  value = MemReadMarshaledWord(bytes);
  return kExifOk;
}

int ExifParser::FreadMarshaledIFDShort(int &value) {
  unsigned char bytes[2];
  if (ParseRead(bytes, 2) < 0) return kExifReadFailed;
  value = MemReadMarshaledShort(bytes);
  return kExifOk;
}

int ExifParser::FreadMarshaledIFDLong(int &value) {
  unsigned char bytes[4];
  if (ParseRead(bytes, 4) < 0) return kExifReadFailed;
  value = MemReadMarshaledLong(bytes);
  return kExifOk;
}

int ExifParser::FreadMarshaledIFDFloat(float &value) {
  unsigned char bytes[4];
  if (ParseRead(bytes, 4) < 0) return kExifReadFailed;
  value = MemReadMarshaledFloat(bytes);
  return kExifOk;
}

int ExifParser::FreadMarshaledIFDDouble(double &value) {
  unsigned char bytes[8];
  if (ParseRead(bytes, 8) < 0) return kExifReadFailed;
  if (fileByteOrder != hostByteOrder)
    for (int i = 0; i < 4; ++i) std::swap(bytes[i], bytes[7 - i]);
  std::memcpy(&value, bytes, 8);
  return kExifOk;
}
