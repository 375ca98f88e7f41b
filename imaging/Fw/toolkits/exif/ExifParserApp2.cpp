// The Exif parser's FlashPix APP2 reads and its writers. These go through
// the stream also in memory mode, where they fail.
#include <cstring>

#include "ExifParser.h"
#include "exifContentsEntry.h"

int ExifParser::streamSeek(std::int64_t pos) {
  if (fp == nullptr || pos < 0 || pos > 0x7FFFFFFF) return kExifSeekFailed;
  return std::fseek(fp, static_cast<long>(pos), SEEK_SET) == 0 ? kExifOk : kExifSeekFailed;
}

int ExifParser::streamTell(int &pos) {
  if (fp == nullptr) return kExifTellFailed;
  const long position = std::ftell(fp);
  if (position < 0 || position > 0x7FFFFFFFL) return kExifTellFailed;
  pos = static_cast<int>(position);
  return kExifOk;
}

int ExifParser::streamRead(unsigned char *buf, int n) {
  if (fp == nullptr || n < 0) return kExifReadFailed;
  return std::fread(buf, 1, static_cast<std::size_t>(n), fp) == static_cast<std::size_t>(n) ? kExifOk
                                                                                           : kExifReadFailed;
}

int ExifParser::streamWrite(const unsigned char *buf, int n) {
  if (fp == nullptr) return kExifWriteFailed;
  return std::fwrite(buf, 1, static_cast<std::size_t>(n), fp) == static_cast<std::size_t>(n) ? kExifOk
                                                                                            : kExifWriteFailed;
}

int ExifParser::FreadAPP2SegmentHead(int pos, int &type, int &dataSize) {
  int status = streamSeek(pos);
  if (status != kExifOk) return status;
  unsigned char head[11];
  if ((status = streamRead(head, 11)) != kExifOk) return status;
  if (head[0] != 0xFF || head[1] != 0xE2 || std::memcmp(head + 4, "FPXR", 5) != 0 || head[9] != 0)
    return kExifBadFormat;
  type = head[10];
  dataSize = (head[2] << 8 | head[3]) - 9;
  return kExifOk;
}

int ExifParser::FreadLittleEndianWord(int &value) {
  unsigned char bytes[2];
  const int status = streamRead(bytes, 2);
  if (status == kExifOk) value = bytes[0] | bytes[1] << 8;
  return status;
}

int ExifParser::FreadLittleEndianDWord(int &value) {
  unsigned char bytes[4];
  const int status = streamRead(bytes, 4);
  if (status == kExifOk)
    value = static_cast<int>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
  return status;
}

int ExifParser::FreadLittleEndianCLSID(EXIF_GUID &clsid) {
  int data1 = 0;
  int data2 = 0;
  int data3 = 0;
  int status = FreadLittleEndianDWord(data1);
  if (status == kExifOk) status = FreadLittleEndianWord(data2);
  if (status == kExifOk) status = FreadLittleEndianWord(data3);
  if (status == kExifOk) status = streamRead(clsid.data4, 8);
  if (status != kExifOk) return status;
  clsid.data1 = static_cast<std::uint32_t>(data1);
  clsid.data2 = static_cast<std::uint16_t>(data2);
  clsid.data3 = static_cast<std::uint16_t>(data3);
  return kExifOk;
}

template <class Visit>
int ExifParser::walkContents(Visit visit) {
  int saved = 0;
  int status = streamTell(saved);
  if (status != kExifOk) return status;
  int type = 0;
  int left = 0;
  unsigned char countBytes[2] = {0, 0};
  status = FreadAPP2SegmentHead(fpxrOffset, type, left);
  if (status == kExifOk) status = streamRead(countBytes, 2);
  left -= 2;
  const auto read = [&](unsigned char *buffer, int count) {
    // The walk stays inside the contents-list segment.
    if (count > left) return kExifBadFormat;
    left -= count;
    return streamRead(buffer, count);
  };
  const int entries = countBytes[0] << 8 | countBytes[1];
  for (int index = 0; status == kExifOk && index < entries; ++index) {
    exif_contents_entry::Entry entry;
    status = exif_contents_entry::decode(read, entry);
    if (status == kExifOk && visit(index, entry)) break;
  }
  const int restored = streamSeek(saved);
  return status != kExifOk ? status : restored;
}

int ExifParser::GetExtensionStorageClassID(const char *name, EXIF_GUID &clsid) {
  return walkContents([&](int, const exif_contents_entry::Entry &entry) {
    if (!entry.isStorage) return false;
    const char *stored = entry.name[0] == '/' ? entry.name + 1 : entry.name;
    if (std::strcmp(stored, name) != 0) return false;
    clsid = entry.clsid;
    return true;
  });
}

int ExifParser::GetAPP2ContentsInfoFromId(int index, char *name, EXIF_GUID &clsid) {
  // A stream before any storage answers the zero class ID.
  EXIF_GUID lastStorage = {};
  return walkContents([&](int at, const exif_contents_entry::Entry &entry) {
    std::memcpy(name, entry.name, static_cast<std::size_t>(entry.nameLength) + 1);
    if (entry.isStorage) lastStorage = entry.clsid;
    if (at != index) return false;
    clsid = lastStorage;
    return true;
  });
}

int ExifParser::FwriteJPEGWord(int v) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  return streamWrite(bytes, 2);
}

int ExifParser::FwriteLittleEndianWord(int v) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  return streamWrite(bytes, 2);
}

int ExifParser::FwriteLittleEndianDWord(int v) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return streamWrite(bytes, 4);
}
