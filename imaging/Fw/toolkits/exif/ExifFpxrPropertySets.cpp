/*
 * Builds the property sets and the contents list that describe audio and extended image extensions
 * in memory the caller supplies. Each property set goes through a writer in a fixed order: open
 * the entry map, then identifier, type and value for each property, then close, after which the
 * writer's length is the result. The contents list is written directly as a run of entries, with
 * its head filled in last.
 */
#include "ExifFpxrPropertySets.h"

#include "ExifFpxrSegment.h"
#include "ExifSSPropertySetHandler.h"
#include "exifMemWriters.h"

namespace exif_fpxr_property_sets {
// Between 1601 and 1970.
constexpr std::int64_t kEpochDifference = 11644473600;
constexpr std::uint64_t kTicksPerSecond = 10000000;

const unsigned char *text(const char *s) { return reinterpret_cast<const unsigned char *>(s); }

// The 64-bit time goes out as two 32-bit halves, low half first.
void writeFileTime(ExifSSPropertySetHandler &writer, std::uint64_t fileTime) {
  writer.WParam4(static_cast<int>(fileTime & 0xFFFFFFFFu));
  writer.WParam4(static_cast<int>(fileTime >> 32));
}
}  // namespace exif_fpxr_property_sets

namespace exif_fpxr {

// Moves the origin from 1970 to 1601 and counts in units of 100 nanoseconds: 0 seconds gives
// 116,444,736,000,000,000.
std::uint64_t fileTimeFromUnixSeconds(std::int64_t seconds) {
  return static_cast<std::uint64_t>(seconds + exif_fpxr_property_sets::kEpochDifference) * exif_fpxr_property_sets::kTicksPerSecond;
}

int buildAudioInfo(unsigned char *buf) {
  ExifSSPropertySetHandler writer;
  // The count given here has to match the properties written before the map is closed, here
  // identifiers 1 and 2.
  writer.WOpenEntryMap(buf, 2, kAudioInfoClass, kAudioInfoClass);
  writer.WPropertyID(1);
  writer.WType(2);
  writer.WParam2(kCodePage);
  writer.WPropertyID(2);
  writer.WType(19);
  writer.WParam4(0);
  writer.WCloseEntryMap();
  return writer.getLength();
}

int buildExtendedImageInfo(unsigned char *buf, std::uint32_t prop2, std::uint32_t prop3) {
  ExifSSPropertySetHandler writer;
  writer.WOpenEntryMap(buf, 6, kExtendedImageInfoClass, kExtendedImageInfoClass);
  writer.WPropertyID(1);
  writer.WType(2);
  writer.WParam2(kCodePage);
  writer.WPropertyID(2);
  writer.WType(19);
  writer.WParam4(static_cast<int>(prop2));
  writer.WPropertyID(3);
  writer.WType(19);
  writer.WParam4(static_cast<int>(prop3));
  writer.WPropertyID(4);
  writer.WType(4);
  writer.WParamR4(1.0f);
  writer.WPropertyID(5);
  writer.WType(18);
  writer.WParam2(3);
  writer.WPropertyID(6);
  writer.WType(19);
  writer.WParam4(0);
  writer.WCloseEntryMap();
  return writer.getLength();
}

// Writes eight properties for one extension, so `kPropertiesPerExtension` has to change with any
// property added or removed here. `inNewFile` affects only the name given to an extended image.
void writeExtensionProperties(ExifSSPropertySetHandler &writer, int e, Extension kind, std::uint64_t fileTime,
                              bool inNewFile) {
  const bool audio = kind == Extension::Audio;
  // The extension number fills the upper 16 bits, which keeps the identifiers of different
  // extensions apart: number 2 gives 0x20001 to 0x20007 and 0x21000. Shifting as unsigned avoids
  // overflow of a signed value.
  const int base = static_cast<int>(static_cast<std::uint32_t>(e) << 16);
  writer.WPropertyID(base + 1);
  writer.WType(31);
  writer.WParamWSTR(exif_fpxr_property_sets::text(audio ? "Audio" : inNewFile ? "ExtendedImageData" : "Extended Image"));
  writer.WPropertyID(base + 2);
  writer.WType(72);
  writer.WParamCLSID(audio ? kAudioExtensionClass : kExtendedImageExtensionClass);
  writer.WPropertyID(base + 3);
  writer.WType(18);
  writer.WParam2(audio ? 0 : 1);
  writer.WPropertyID(base + 4);
  writer.WType(64);
  exif_fpxr_property_sets::writeFileTime(writer, fileTime);
  writer.WPropertyID(base + 5);
  writer.WType(64);
  exif_fpxr_property_sets::writeFileTime(writer, fileTime);
  writer.WPropertyID(base + 6);
  writer.WType(31);
  writer.WParamWSTR(exif_fpxr_property_sets::text(kCreatingApplication));
  writer.WPropertyID(base + 7);
  writer.WType(31);
  writer.WParamWSTR(exif_fpxr_property_sets::text(audio ? "Audio storage" : "Extended Image"));
  writer.WPropertyID(base + 0x1000);
  writer.WType(0x101F);
  writer.WParam4(1);
  writer.WParamWSTR(exif_fpxr_property_sets::text(audio ? kAudioStorageName : kExtendedImageStorageName));
}

// Extensions are numbered from 1 without gaps: audio is 1 when present, and the extended image is
// 2 after audio or 1 alone. With neither, only the two general properties are written.
int buildNewExtensionList(unsigned char *buf, bool audio, bool extendedImage, std::uint64_t fileTime) {
  unsigned short numbers[2] = {};
  int used = 0;
  if (audio) numbers[used++] = 1;
  if (extendedImage) {
    numbers[used] = static_cast<unsigned short>(used + 1);
    ++used;
  }
  ExifSSPropertySetHandler writer;
  writer.WOpenEntryMap(buf, 2 + kPropertiesPerExtension * used, kExtensionListClass, kExtensionListClass);
  writer.WPropertyID(1);
  writer.WType(2);
  writer.WParam2(kCodePage);
  writer.WPropertyID(ExifSSPropertySetHandler::kExtensionNumbersId);
  writer.WType(0x1012);
  writer.WVectParam2(used, numbers);
  for (int i = 0; i < used; ++i)
    writeExtensionProperties(writer, numbers[i], audio && i == 0 ? Extension::Audio : Extension::ExtendedImage,
                             fileTime, true);
  writer.WCloseEntryMap();
  return writer.getLength();
}

// An entry is a four-byte size, a zero byte, the name and, for a storage, its class identifier. A
// storage has no size of its own: when `clsid` is given, `size` is ignored and 0xFFFFFFFF is
// written. Returns the bytes used, by which the caller advances.
int writeContentsEntry(unsigned char *p, std::uint32_t size, const char *name, const EXIF_GUID *clsid) {
  MemWriteJPEGDWord(p, clsid != nullptr ? 0xFFFFFFFFu : size);
  p[4] = 0;
  int n = 5 + MemWriteLittleEndianWSTR(p + 5, name);
  // The class writer answers the address after its last byte, so the distance from `p` is the
  // whole entry's length.
  if (clsid != nullptr) n = static_cast<int>(MemWriteLittleEndianCLSID(p + n, *clsid) - p);
  return n;
}

int buildNewContentsList(unsigned char *segment, const NewContents &c) {
  // Entries start at byte 13, right after the two-byte entry count at 11.
  int pos = 13;
  int entries = 1;
  pos += writeContentsEntry(segment + pos, c.extensionListLength, kExtensionListName, nullptr);
  if (c.audio) {
    pos += writeContentsEntry(segment + pos, 0, kAudioStorageName, &kAudioStorageClass);
    pos += writeContentsEntry(segment + pos, c.audioInfoLength, kAudioInfoName, nullptr);
    // The listed size covers the stream's header as well as the audio bytes.
    pos += writeContentsEntry(segment + pos, c.audioSize + kStreamHeaderSize, kAudioStreamName, nullptr);
    entries += 3;
  }
  if (c.extendedImage) {
    pos += writeContentsEntry(segment + pos, 0, kExtendedImageStorageName, &kExtendedImageStorageClass);
    pos += writeContentsEntry(segment + pos, c.extendedImageInfoLength, kExtendedImageInfoName, nullptr);
    pos += writeContentsEntry(segment + pos, c.extendedImageSize + kStreamHeaderSize, kExtendedImageStreamName,
                              nullptr);
    entries += 3;
  }
  // The head needs the final length, and the count is known only now: 1 entry alone, 4 with one
  // extension, 7 with both.
  writeHead(segment, pos, kContentsListType);
  MemWriteJPEGWord(segment + 11, static_cast<unsigned>(entries));
  return pos;
}

}  // namespace exif_fpxr
