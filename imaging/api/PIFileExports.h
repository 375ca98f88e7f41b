// The file exports: inquiry, open and save of TIFF, JPEG and BMP files. Each
// answers 0 or a code of piReturnCode.h and logs its failures under its own
// context.
#pragma once

#include <cstdint>

#include "PIExports.h"
#include "PIImageInfo.h"

extern "C" {

// The pixel size of the file's largest resolution; `bands` is always 3.
std::int32_t PI_EXPORT PIFileSpecsPlanar_8(std::int32_t *width, std::int32_t *height, std::int32_t *bands,
                                           const char16_t *fileName);
// Reads the file into three 16-bit ROMM planes (0 to 4095) of the size
// PIFileSpecsPlanar_8 gave, writes its metadata side file and, when asked,
// delivers the engine's digital-camera balance of it.
std::int32_t PI_EXPORT PIFileOpenPlanar(std::int16_t *planes, const char16_t *fileName, PIImageInfo *info);
// Writes `bands` 8-bit planes as JPEG (0), TIFF (1), BMP (2) or Exif JPEG
// with the picture's metadata (4); any other type answers -15.
std::int32_t PI_EXPORT PISaveFilePlanar_8(const std::uint8_t *planes, std::int32_t width, std::int32_t height,
                                          std::int32_t bands, const char16_t *fileName, std::int32_t type,
                                          std::int32_t quality, std::int32_t resolution, const PIImageInfo *info);
}
