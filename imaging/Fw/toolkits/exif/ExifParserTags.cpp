// Tag and IFD reads of the Exif parser, and the walk of the contents list
// read at open.
#include <cstring>
#include <limits>
#include <new>

#include "ExifParser.h"
#include "exifContentsEntry.h"

namespace exif_parser_tags {

constexpr int kAscii = 2;
constexpr int kUndefined = 7;

// Restores the position found when the read began, whatever its outcome.
class PositionKeeper {
 public:
  explicit PositionKeeper(ExifParser &parser) : parser_(parser), saved_(parser.ParseTell()) {}
  bool valid() const { return saved_ >= 0; }
  int savedStatus() const { return saved_; }
  // The read's own status unless the position cannot be restored.
  int restore(int status) { return parser_.ParseSeek(saved_) != kExifOk ? kExifSeekFailed : status; }

 private:
  ExifParser &parser_;
  int saved_;
};

}  // namespace exif_parser_tags

int ExifParser::findEntry(int ifdPos, int tag, unsigned char entry[12]) {
  int status = ParseSeek(ifdPos);
  if (status != kExifOk) return status;
  int count = 0;
  if ((status = FreadMarshaledIFDWord(count)) != kExifOk) return status;
  // At most 65535 entries of 12 bytes: the walk ends with the data at worst.
  for (int i = 0; i < count; ++i) {
    if (ParseRead(entry, 12) < 0) return kExifReadFailed;
    if (MemReadMarshaledWord(entry) == tag) return kExifOk;
  }
  return kExifTagNotFound;
}

int ExifParser::readNumericElement(const unsigned char entry[12], int index, bool asFloat, double &result,
                                   bool &delivered) {
  delivered = false;
  const int type = MemReadMarshaledWord(entry + 2);
  const std::uint32_t count = static_cast<std::uint32_t>(MemReadMarshaledLong(entry + 4));
  const unsigned char *field = entry + 8;
  const std::int64_t data =
      static_cast<std::int64_t>(tiffHeaderOffset) + static_cast<std::uint32_t>(MemReadMarshaledLong(field));
  if (index < 0 || static_cast<std::uint32_t>(index) >= count) return kExifOk;
  unsigned char bytes[8];
  int status = kExifOk;
  switch (type) {
    case 1: case 6: case 7: {
      if (count <= 4) bytes[0] = field[index];
      else if ((status = readAt(data + index, bytes, 1)) != kExifOk) return status;
      result = type == 6 ? static_cast<double>(static_cast<signed char>(bytes[0])) : bytes[0];
      break;
    }
    case 3: case 8: {
      const unsigned char *at = field + 2 * index;
      if (count > 2) {
        if ((status = readAt(data + 2 * static_cast<std::int64_t>(index), bytes, 2)) != kExifOk) return status;
        at = bytes;
      }
      result = type == 8 ? MemReadMarshaledShort(at) : MemReadMarshaledWord(at);
      break;
    }
    case 4: case 9: {
      const unsigned char *at = field;
      if (count > 1) {
        if ((status = readAt(data + 4 * static_cast<std::int64_t>(index), bytes, 4)) != kExifOk) return status;
        at = bytes;
      }
      const std::int32_t value = MemReadMarshaledLong(at);
      result = type == 4 && asFloat ? static_cast<double>(static_cast<std::uint32_t>(value)) : value;
      break;
    }
    case 5: case 10: {
      if (!asFloat) return kExifOk;
      if ((status = readAt(data + 8 * static_cast<std::int64_t>(index), bytes, 8)) != kExifOk) return status;
      const std::int32_t numerator = MemReadMarshaledLong(bytes);
      const std::int32_t denominator = MemReadMarshaledLong(bytes + 4);
      if (type == 5) {
        const std::uint32_t below = static_cast<std::uint32_t>(denominator);
        result = static_cast<double>(static_cast<std::uint32_t>(numerator)) / (below == 0 ? 1u : below);
      } else {
        result = static_cast<double>(numerator) / static_cast<double>(denominator);
      }
      break;
    }
    default: return kExifOk;
  }
  delivered = true;
  return kExifOk;
}

int ExifParser::readNumericTag(int ifdPos, int tag, int *count, int index, bool asFloat, double &result,
                               bool &delivered) {
  delivered = false;
  exif_parser_tags::PositionKeeper keeper(*this);
  if (!keeper.valid()) return keeper.savedStatus();
  unsigned char entry[12];
  int status = findEntry(ifdPos, tag, entry);
  if (status != kExifOk) return keeper.restore(status);
  *count = MemReadMarshaledLong(entry + 4);
  status = readNumericElement(entry, index, asFloat, result, delivered);
  return keeper.restore(status);
}

int ExifParser::FreadTag(int ifdPos, int tag, int *count, float *value, int index) {
  double result = 0;
  bool delivered = false;
  const int status = readNumericTag(ifdPos, tag, count, index, true, result, delivered);
  if (status == kExifOk && delivered) *value = static_cast<float>(result);
  return status;
}

int ExifParser::FreadTag(int ifdPos, int tag, int *count, int *value, int index) {
  double result = 0;
  bool delivered = false;
  const int status = readNumericTag(ifdPos, tag, count, index, false, result, delivered);
  if (status == kExifOk && delivered) *value = static_cast<int>(result);
  return status;
}

int ExifParser::readValueBytes(const unsigned char entry[12], unsigned char *&bytes, std::uint32_t &count) {
  bytes = nullptr;
  count = static_cast<std::uint32_t>(MemReadMarshaledLong(entry + 4));
  const std::int64_t data =
      static_cast<std::int64_t>(tiffHeaderOffset) + static_cast<std::uint32_t>(MemReadMarshaledLong(entry + 8));
  // A count the data cannot hold is refused before anything is allocated.
  if (count > 4 && (data < 0 || data + count > dataSize_)) return kExifReadFailed;
  bytes = new (std::nothrow) unsigned char[count == 0 ? 1 : count];
  if (bytes == nullptr) return kExifNoMemory;
  const int status = count <= 4 ? kExifOk : readAt(data, bytes, static_cast<int>(count));
  if (status != kExifOk) {
    delete[] bytes;
    bytes = nullptr;
    return status;
  }
  if (count <= 4) std::memcpy(bytes, entry + 8, count);
  return kExifOk;
}

int ExifParser::FreadTag(int ifdPos, int tag, int *count, ExifWideStr *text) {
  exif_parser_tags::PositionKeeper keeper(*this);
  if (!keeper.valid()) return keeper.savedStatus();
  unsigned char entry[12];
  int status = findEntry(ifdPos, tag, entry);
  if (status != kExifOk) return keeper.restore(status);
  *count = MemReadMarshaledLong(entry + 4);
  if (MemReadMarshaledWord(entry + 2) != exif_parser_tags::kAscii) return keeper.restore(kExifOk);
  delete[] text->chars;
  text->chars = nullptr;
  text->length = 0;
  unsigned char *bytes = nullptr;
  std::uint32_t length = 0;
  if ((status = readValueBytes(entry, bytes, length)) != kExifOk) return keeper.restore(status);
  text->chars = new (std::nothrow) char16_t[length == 0 ? 1 : length];
  if (text->chars == nullptr) status = kExifNoMemory;
  else {
    for (std::uint32_t i = 0; i < length; ++i) text->chars[i] = bytes[i];
    text->length = static_cast<std::int32_t>(length);
  }
  delete[] bytes;
  return keeper.restore(status);
}

int ExifParser::FreadTag(int ifdPos, int tag, int *count, unsigned char **bytes) {
  exif_parser_tags::PositionKeeper keeper(*this);
  if (!keeper.valid()) return keeper.savedStatus();
  unsigned char entry[12];
  int status = findEntry(ifdPos, tag, entry);
  if (status != kExifOk) return keeper.restore(status);
  *count = MemReadMarshaledLong(entry + 4);
  const int type = MemReadMarshaledWord(entry + 2);
  if (type != exif_parser_tags::kAscii && type != exif_parser_tags::kUndefined) return keeper.restore(kExifOk);
  unsigned char *value = nullptr;
  std::uint32_t length = 0;
  status = readValueBytes(entry, value, length);
  if (status == kExifOk) *bytes = value;
  return keeper.restore(status);
}

int ExifParser::FreadTagDataOffset(int ifdPos, int tag, int *count, int *dataPos) {
  exif_parser_tags::PositionKeeper keeper(*this);
  if (!keeper.valid()) return keeper.savedStatus();
  unsigned char entry[12];
  const int status = findEntry(ifdPos, tag, entry);
  if (status == kExifOk) {
    // The offset is a file's unsigned word: one near 2^31 gives a position
    // no file of ours can have, which is a broken entry, not a place.
    const std::int64_t at =
        static_cast<std::int64_t>(static_cast<std::uint32_t>(MemReadMarshaledLong(entry + 8))) + ifdPos - 8;
    if (at < 0 || at > std::numeric_limits<int>::max()) return keeper.restore(kExifBadFormat);
    *count = MemReadMarshaledLong(entry + 4);
    *dataPos = static_cast<int>(at);
  }
  return keeper.restore(status == kExifTagNotFound ? kExifOk : status);
}

int ExifParser::GetNextIFDOffset(int ifdPos, int &next) {
  int status = ParseSeek(ifdPos);
  int count = 0;
  if (status == kExifOk) status = FreadMarshaledIFDWord(count);
  if (status != kExifOk) return status;
  unsigned char link[4];
  if ((status = readAt(static_cast<std::int64_t>(ifdPos) + 2 + 12 * static_cast<std::int64_t>(count), link, 4)) !=
      kExifOk)
    return status;
  next = MemReadMarshaledLong(link);
  return ParseSeek(ifdPos);
}

int ExifParser::GetIFD0_OffSet(unsigned tiffPos) {
  exif_parser_tags::PositionKeeper keeper(*this);
  if (!keeper.valid()) return keeper.savedStatus();
  unsigned char bytes[4];
  const int status = readAt(static_cast<std::int64_t>(tiffPos) + 4, bytes, 4);
  if (status != kExifOk) return keeper.restore(status);
  return keeper.restore(MemReadMarshaledLong(bytes));
}

int ExifParser::readContentsEntries() {
  int at = 13;
  const auto read = [&](unsigned char *buffer, int count) {
    // An entry that runs past its segment is no contents list.
    if (count > contentsListSize - at) return kExifBadFormat;
    std::memcpy(buffer, contentsList + at, static_cast<std::size_t>(count));
    at += count;
    return kExifOk;
  };
  for (int index = 0; index < contentsEntryCount; ++index) {
    exif_contents_entry::Entry entry;
    const int status = exif_contents_entry::decode(read, entry);
    if (status != kExifOk) return status;
    const std::int32_t size = static_cast<std::int32_t>(entry.size);
    if (exif_contents_entry::nameIs(entry, exif_contents_entry::kExtensionListName)) {
      // The stream is assembled from the FlashPix segments: it cannot be
      // larger than they are.
      if (entry.size > static_cast<std::uint32_t>(fpxrTotalSize)) return kExifBadFormat;
      extensionListFound_ = true;
      extensionListIndex = index;
      extensionListSize = size;
      extensionListDefault_ = entry.defaultValue;
    } else if (exif_contents_entry::nameIs(entry, exif_contents_entry::kAudioName)) {
      hasAudio = 1;
      audioStreamIndex = index;
      audioStreamSize = size;
    } else if (exif_contents_entry::nameIs(entry, exif_contents_entry::kScreenNailName)) {
      hasScreenNail = 1;
      screenNailIndex = index;
      screenNailSize = size;
    } else if (exif_contents_entry::nameIs(entry, exif_contents_entry::kExtendedImageName)) {
      hasExtendedImage = 1;
      extendedImageIndex = index;
      extendedImageSize = size;
    } else if (exif_contents_entry::nameIs(entry, exif_contents_entry::kExtendedImageInfoName)) {
      extendedImageInfoIndex = index;
    }
  }
  return kExifOk;
}
