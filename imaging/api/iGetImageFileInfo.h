// What the open needs to know of a file before it reads it: its type, its
// size and two facts of its Exif metadata.
#pragma once

#include <cstdint>

#include "piFileTypeFromExtension.h"

struct ImageFileInfo {
  PIFileType fileType = kPIFileJpeg;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // "DigitalProcess.EnhancementPathUtilized" is present and nonzero.
  bool enhanced = false;
  // "ImageContainer.ExifVersion" is 0221 or later.
  bool exifVersion221 = false;
};

// Fills `info` (zeroed first) from the file. A file its source cannot read
// answers 0 with size and flags 0; errors are logged and answered with 98
// (or -21 for a full disk), -2 for memory, 99 for anything else.
std::int32_t iGetImageFileInfo(const char16_t *fileName, ImageFileInfo &info);
