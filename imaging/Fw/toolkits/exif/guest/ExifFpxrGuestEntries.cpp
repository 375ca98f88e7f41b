// Entries of the Exif library's FlashPix layouts: the property sets, the
// contents list and the cutting of a stream into APP2 segments, and the
// property-set reads, all in the caller's memory. No entry raises.
#include <cstring>

#include "ExifFpxrPropertySets.h"
#include "ExifFpxrSegment.h"
#include "ExifSSPropertySetHandler.h"
#include "KorvelIMAuEntries.h"

namespace exif_fpxr_guest_entries {

// Room each piece needs at most before the stream: three property sets
// and a contents list of seven entries.
constexpr std::uint32_t kLayoutRoom = 4096;

void putWord(std::uint8_t *p, std::uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace exif_fpxr_guest_entries

extern "C" {

std::uint32_t IMA_CDECL ExifFpxrLayouts(const std::uint8_t *data, std::uint32_t size, std::uint32_t flags,
                                        std::uint32_t prop2, std::uint32_t prop3, std::uint32_t seconds,
                                        std::uint8_t *out, std::uint32_t capacity) {
  using exif_fpxr_guest_entries::kLayoutRoom;
  const bool audio = (flags & 1) != 0;
  const bool extended = (flags & 2) != 0;
  // Sixteen 65,280-byte segments at most, after the fixed layouts.
  if (capacity < kLayoutRoom + 64 || size > 16u * 65000u ||
      capacity - kLayoutRoom - 64 < size + (size / 65000u + 1) * (exif_fpxr::kHeadSize + exif_fpxr::kStreamHeaderSize))
    return 0;
  std::uint32_t at = 0;
  const std::uint64_t fileTime = exif_fpxr::fileTimeFromUnixSeconds(seconds);
  exif_fpxr::NewContents contents;
  contents.audio = audio;
  contents.extendedImage = extended;
  contents.extensionListLength = static_cast<std::uint32_t>(exif_fpxr::buildNewExtensionList(out, audio, extended, fileTime));
  ExifSSPropertySetHandler reader;
  int n = 0;
  std::uint8_t facts[16 + 2 * 129] = {};
  if (reader.ROpenEntryMap(out, static_cast<int>(contents.extensionListLength), n)) {
    exif_fpxr_guest_entries::putWord(facts, static_cast<std::uint32_t>(n));
    exif_fpxr_guest_entries::putWord(facts + 4, static_cast<std::uint32_t>(reader.RGetNumberOfExtension()));
    exif_fpxr_guest_entries::putWord(facts + 8, static_cast<std::uint32_t>(reader.RGetPersistence(1)));
    exif_fpxr_guest_entries::putWord(facts + 12, static_cast<std::uint32_t>(reader.RGetNumOfPropertysFromExtNum(2)));
    reader.RGetExtensionName(1, reinterpret_cast<char *>(facts + 16));
    reader.RGetExtensionName(2, reinterpret_cast<char *>(facts + 16 + 129));
  }
  at += contents.extensionListLength;
  contents.audioInfoLength = static_cast<std::uint32_t>(exif_fpxr::buildAudioInfo(out + at));
  at += contents.audioInfoLength;
  contents.extendedImageInfoLength = static_cast<std::uint32_t>(exif_fpxr::buildExtendedImageInfo(out + at, prop2, prop3));
  at += contents.extendedImageInfoLength;
  contents.audioSize = size;
  contents.extendedImageSize = size + 1;
  at += static_cast<std::uint32_t>(exif_fpxr::buildNewContentsList(out + at, contents));
  std::memcpy(out + at, facts, sizeof facts);
  at += sizeof facts;

  // The stream is cut through a work area of one segment.
  static std::uint8_t segment[exif_fpxr::kSegmentBufferSize];
  std::uint32_t taken = 0;
  std::uint32_t written = 0;
  const int status = exif_fpxr::writeStream(
      segment, audio ? &exif_fpxr::kAudioStreamClass : &exif_fpxr::kExtendedImageStreamClass, size, 3,
      [&](unsigned char *dst, std::uint32_t count) {
        std::memcpy(dst, data + taken, count);
        taken += count;
        return true;
      },
      [&](const unsigned char *src, int count) {
        std::memcpy(out + at, src, static_cast<std::size_t>(count));
        at += static_cast<std::uint32_t>(count);
        return true;
      },
      written);
  return status == 0 ? at : 0;
}

}  // extern "C"
