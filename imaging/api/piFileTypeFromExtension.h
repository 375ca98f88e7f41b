// The file type a name promises by its last four characters.
#pragma once

#include <cstdint>
#include <string_view>

enum PIFileType : std::int32_t {
  kPIFileJpeg = 0,
  kPIFileBmp = 1,
  kPIFileTiff = 2,
  // A JPEG whose Exif version is above 0.
  kPIFileExifJpeg = 3,
};

// ".jpg", ".bmp", ".tif" or ".tiff", case ignored; anything else (a name
// of four characters or fewer too) counts as JPEG.
PIFileType piFileTypeFromExtension(std::u16string_view fileName);
