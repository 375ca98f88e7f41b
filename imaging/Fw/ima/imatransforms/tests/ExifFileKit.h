// An Exif file opened through the Exif library for the Exif sink and
// source suites: what the library itself reads of a file they wrote or read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NIFExif.h"

namespace exif_file_kit {

// A descriptor of interleaved RGB rows of that width at `data`.
inline NIFImageDesc rgbDescriptor(std::uint8_t *data, std::uint32_t width, std::uint32_t height) {
  NIFImageDesc desc;
  desc.bandCount = 3;
  desc.width = width;
  desc.height = height;
  for (int k = 0; k < 3; ++k) {
    desc.bands[k].code = 3 + k;
    desc.bands[k].pixelStride = 3;
    desc.bands[k].lineStride = static_cast<std::int32_t>(3 * width);
    desc.bands[k].data = data + k;
  }
  return desc;
}

// The file opened through the Exif library, closed at the end of the scope.
struct ExifFile {
  explicit ExifFile(const std::string &path) {
    int opened = 0;
    status = NIFEXIF_OpenByFileName(path.c_str(), &opened, &info, 0, &handle);
  }
  ~ExifFile() {
    if (handle.object != nullptr) NIFEXIF_Close(&handle, nullptr);
  }
  // Interleaved RGB pixels of an image of that size read by `read`.
  template <class Read>
  std::vector<std::uint8_t> pixels(std::uint32_t width, std::uint32_t height, Read read) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);
    NIFImageDesc desc = rgbDescriptor(out.data(), width, height);
    EXPECT_EQ(read(&desc), 0);
    return out;
  }
  NIFExifHandle handle;
  NIFImageInfo info;
  int status = -1;
};

}  // namespace exif_file_kit
