// The two picture files the library writes: a 16-bit baseline TIFF of our own
// encoding and an 8-bit JPEG from libjpeg-turbo. Every failure is thrown as a
// `Failure` whose text the caller passes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "image.h"

namespace korvel {

// Writes an RGB or grey image as a little-endian baseline TIFF: one
// directory of ten entries, one uncompressed strip. Converts one row at a
// time, so memory stays at one row plus the write buffer.
void write_tiff(const std::filesystem::path &path, const Image16 &image);
// How a TIFF's samples reach the disk: through the page cache, or past it
// in direct writes of our own (`write_uncached`), which take less of the
// processors' time and, with many files at once, more of the disk's.
enum class TiffWrites { cached, past_cache };

// The same file written into the open descriptor `fd`, which stays open and
// the caller's; failures name `name`, the file the bytes are for.
void write_tiff(int fd, const std::filesystem::path &name, const Image16 &image,
                TiffWrites writes = TiffWrites::cached);

// JFIF bytes at the given quality with 4:2:0 chroma subsampling (RGB), or
// greyscale for a one-channel image.
std::vector<std::uint8_t> encode_jpeg(const Image8 &image, std::uint8_t quality);

// encode_jpeg, then the whole file in one write.
void write_jpeg(const std::filesystem::path &path, const Image8 &image, std::uint8_t quality);
// The same file written into the open descriptor `fd`, as write_tiff's.
void write_jpeg(int fd, const std::filesystem::path &name, const Image8 &image, std::uint8_t quality);

}  // namespace korvel
