// One entry of a FlashPix contents list: its size (big-endian), default
// value, name (16-bit little-endian characters ending with a zero one, of
// which the low bytes are kept) and, for a storage, its class ID. The bytes
// come from `read(buffer, count)`, which answers 0 or a negative status.
#pragma once

#include <cstdint>
#include <cstring>

#include "ExifGuid.h"
#include "ExifParserStatus.h"

namespace exif_contents_entry {

// Names hold at most 128 characters and their terminator.
constexpr int kMaxNameBytes = 129;
constexpr std::uint32_t kStorageSize = 0xFFFFFFFFu;

// Known contents-list names, compared after one leading "/" is dropped;
// "\5" is the byte that begins FlashPix property-set stream names.
constexpr char kExtensionListName[] = "\5Extension List";
constexpr char kAudioName[] = "Audio_bd0100609719a180/Audio Stream 000000";
constexpr char kScreenNailName[] = "\5Screen Nail_bd0100609719a180";
constexpr char kExtendedImageName[] = "ExtendedImage_bd0100609719a180/ExtendedImage Stream 000000";
constexpr char kExtendedImageInfoName[] = "ExtendedImage_bd0100609719a180/\5ExtendedImage Info";

struct Entry {
  std::uint32_t size = 0;
  unsigned char defaultValue = 0;
  char name[kMaxNameBytes] = {};
  // Bytes in `name` before the terminator.
  int nameLength = 0;
  bool isStorage = false;
  EXIF_GUID clsid = {};
};

template <class Read>
int decode(Read read, Entry &entry) {
  unsigned char head[5];
  int status = read(head, 5);
  if (status != kExifOk) return status;
  entry.size = static_cast<std::uint32_t>(head[0]) << 24 | static_cast<std::uint32_t>(head[1]) << 16 |
               static_cast<std::uint32_t>(head[2]) << 8 | head[3];
  entry.defaultValue = head[4];
  entry.nameLength = 0;
  for (;;) {
    unsigned char character[2];
    if ((status = read(character, 2)) != kExifOk) return status;
    if (entry.nameLength == kMaxNameBytes) return kExifNameTooLong;
    entry.name[entry.nameLength] = static_cast<char>(character[0]);
    if (character[0] == 0 && character[1] == 0) break;
    ++entry.nameLength;
  }
  entry.isStorage = entry.size == kStorageSize;
  if (entry.isStorage) {
    unsigned char id[16];
    if ((status = read(id, 16)) != kExifOk) return status;
    entry.clsid.data1 = static_cast<std::uint32_t>(id[0]) | static_cast<std::uint32_t>(id[1]) << 8 |
                        static_cast<std::uint32_t>(id[2]) << 16 | static_cast<std::uint32_t>(id[3]) << 24;
    entry.clsid.data2 = static_cast<std::uint16_t>(id[4] | id[5] << 8);
    entry.clsid.data3 = static_cast<std::uint16_t>(id[6] | id[7] << 8);
    std::memcpy(entry.clsid.data4, id + 8, 8);
  }
  return kExifOk;
}

// The name without one leading "/", compared exactly (terminator included).
inline bool nameIs(const Entry &entry, const char *known) {
  const char *name = entry.name;
  int length = entry.nameLength;
  if (length > 0 && name[0] == '/') {
    ++name;
    --length;
  }
  const std::size_t knownLength = std::strlen(known);
  return knownLength == static_cast<std::size_t>(length) && std::memcmp(name, known, knownLength) == 0;
}

}  // namespace exif_contents_entry
