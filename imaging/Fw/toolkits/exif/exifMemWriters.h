// The Exif library's in-memory encoders: JPEG (big-endian) and TIFF/FlashPix
// (little-endian) words, class IDs, wide strings and property values, the
// float-to-rational conversion and the 12-byte IFD entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ExifGuid.h"

class ExifTagEntry;

// The working buffer of one APPn segment with IFDs.
constexpr std::uint32_t kExifSegmentBufferSize = 65536;

void MemWriteJPEGWord(unsigned char *p, unsigned v);
void MemWriteJPEGDWord(unsigned char *p, std::uint32_t v);
void MemWriteLittleEndianWord(unsigned char *p, unsigned v);
void MemWriteLittleEndianDWord(unsigned char *p, std::uint32_t v);
void MemWriteByte(unsigned char *p, unsigned v);
// The 32-bit part and the two 16-bit parts low byte first, the last eight
// bytes as they stand; answers the position after them.
unsigned char *MemWriteLittleEndianCLSID(unsigned char *p, const EXIF_GUID &guid);
// Each byte as one 16-bit character, then a zero character; answers the
// bytes written, 2 x length + 2.
int MemWriteLittleEndianWSTR(unsigned char *p, const char *s);

// Copies one FlashPix property value (little-endian) and answers its length,
// padded to a multiple of 4. The bounded form answers -1, writing nothing
// past `dstSize` nor reading past `srcSize`, when the value does not fit.
int MemCopyPropertyValue(const unsigned char *src, unsigned char *dst);
int MemCopyPropertyValue(const unsigned char *src, std::size_t srcSize, unsigned char *dst, std::size_t dstSize);

// The fraction nearest to a non-negative `x` within `tolerance` (relative),
// by continued fractions; 0/1 for values a 32-bit fraction cannot hold or a
// negative tolerance.
void ConvertFloatToRational(double x, double tolerance, std::uint32_t &numerator, std::uint32_t &denominator);

// One IFD entry of `entry` at base + pos, little-endian, its out-of-line
// value placed at `dataPos` (made even first) and `dataPos` moved past it.
// Answers the bytes it adds to the segment: 12, plus the out-of-line value
// and its pad byte. With `writeValue` false only tag, type and count are
// written (the value field is filled in later). Nothing is written past
// `capacity` bytes from `base`: an entry or value that would go further
// answers -1 and writes nothing.
int MemWriteIFDEntry(const ExifTagEntry &entry, unsigned char *base, std::uint32_t pos, std::uint32_t &dataPos,
                     bool writeValue, std::uint32_t capacity = kExifSegmentBufferSize);
