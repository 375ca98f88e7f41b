// The host's record of a picture, read when a file is opened (side-file
// name, balance request) and when it is saved as an Exif JPEG (source,
// film facts, texts). The host owns it and its texts.
#pragma once

#include <cstddef>
#include <cstdint>

struct PIImageInfo {
  // 1: a film scan; anything else: a file opened with PIFileOpenPlanar.
  std::int16_t sourceKind;
  // 1 gives the film-size item "1", anything else "0".
  std::int16_t filmSize;
  std::uint16_t frameNumber;
  const char16_t *softwareVersion;
  const char16_t *model;
  // Base name of <base>\exif\<sideFileName>.xml.
  const char16_t *sideFileName;
  // Open: run the balance; save: record that the picture was enhanced.
  std::int32_t enhance;
};

#if defined(_WIN32) && !defined(_WIN64)
// The host was built against this layout: 2 + 2 + 2, pad to 8, three
// pointers, then the flag.
static_assert(sizeof(PIImageInfo) == 24, "PIImageInfo must keep its 32-bit layout");
static_assert(offsetof(PIImageInfo, frameNumber) == 4, "PIImageInfo must keep its 32-bit layout");
static_assert(offsetof(PIImageInfo, softwareVersion) == 8, "PIImageInfo must keep its 32-bit layout");
static_assert(offsetof(PIImageInfo, sideFileName) == 16, "PIImageInfo must keep its 32-bit layout");
static_assert(offsetof(PIImageInfo, enhance) == 20, "PIImageInfo must keep its 32-bit layout");
#endif
