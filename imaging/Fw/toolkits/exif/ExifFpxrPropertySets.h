// The property sets the library writes into FlashPix APP2 segments: the
// Audio Info and ExtendedImage Info sets, the properties of one extension
// of the extension list, the extension list of a new file, and the contents
// list of a new file.
#pragma once

#include <cstdint>

#include "ExifGuid.h"

class ExifSSPropertySetHandler;

namespace exif_fpxr {

enum class Extension { Audio, ExtendedImage };

// Properties each extension carries in the extension list.
constexpr int kPropertiesPerExtension = 8;
constexpr int kCodePage = 1200;
constexpr char kCreatingApplication[] = "TIES_Toolkit";

constexpr char kAudioStorageName[] = "/Audio_bd0100609719a180";
constexpr char kAudioInfoName[] = "/Audio_bd0100609719a180/\5Audio Info";
constexpr char kAudioStreamName[] = "/Audio_bd0100609719a180/Audio Stream 000000";
constexpr char kExtendedImageStorageName[] = "/ExtendedImage_bd0100609719a180";
constexpr char kExtendedImageInfoName[] = "/ExtendedImage_bd0100609719a180/\5ExtendedImage Info";
constexpr char kExtendedImageStreamName[] = "/ExtendedImage_bd0100609719a180/ExtendedImage Stream 000000";
constexpr char kExtensionListName[] = "/\5Extension List";

// Seconds since 1970 as a file time (100 ns units since 1601).
std::uint64_t fileTimeFromUnixSeconds(std::int64_t seconds);

// Each answers the set's length in bytes.
int buildAudioInfo(unsigned char *buf);
int buildExtendedImageInfo(unsigned char *buf, std::uint32_t prop2, std::uint32_t prop3);

// The eight properties of extension number `e`; `inNewFile` picks the
// extended image's name ("ExtendedImageData" in a new file, "Extended Image"
// when added to an existing one).
void writeExtensionProperties(ExifSSPropertySetHandler &writer, int e, Extension kind, std::uint64_t fileTime,
                              bool inNewFile);

// The extension list of a new file: audio as number 1, the extended image
// as 1 or, after audio, 2.
int buildNewExtensionList(unsigned char *buf, bool audio, bool extendedImage, std::uint64_t fileTime);

// Lengths and sizes the contents list of a new file declares.
struct NewContents {
  bool audio = false;
  bool extendedImage = false;
  std::uint32_t extensionListLength = 0;
  std::uint32_t audioInfoLength = 0;
  std::uint32_t audioSize = 0;
  std::uint32_t extendedImageInfoLength = 0;
  std::uint32_t extendedImageSize = 0;
};

// The whole contents-list segment of a new file; answers its size.
int buildNewContentsList(unsigned char *segment, const NewContents &contents);

// Appends one contents-list entry at `p` (a storage when `clsid` is given);
// answers the bytes written.
int writeContentsEntry(unsigned char *p, std::uint32_t size, const char *name, const EXIF_GUID *clsid);

}  // namespace exif_fpxr
