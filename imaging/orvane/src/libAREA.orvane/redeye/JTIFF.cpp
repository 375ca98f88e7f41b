/*
 * Writes an uncompressed little-endian TIFF with one strip. The public fields are set first, then
 * open writes the 8-byte header, writeHeader the directory, writeSamples the pixels, and close
 * reports whether all of it succeeded. The failed flag links the steps: once set, later writes
 * refuse and close returns false. samplesPerPixel must not change between the two writes, since
 * both derive the strip's position from it through dataOffset.
 */
#include "JTIFF.h"

#include <vector>

namespace JTIFFFile {
constexpr std::uint32_t kDirectoryOffset = 8;
// Must equal the number of entry calls in writeHeader, because the offsets behind the directory
// are computed from it: 8 + 2 + 14 * 12 + 4 = 182.
constexpr std::uint16_t kEntries = 14;
// Directory, then the bits-per-sample list and the two resolutions.
constexpr std::uint32_t kExtraOffset = kDirectoryOffset + 2 + kEntries * 12 + 4;

// Emits the low byte first whatever the host's byte order, and drops anything above 16 bits.
void put16(std::vector<unsigned char> &out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char> &out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// One directory entry; SHORT values sit left-justified in the value field.
void entry(std::vector<unsigned char> &out, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
           std::uint32_t value) {
  put16(out, tag);
  put16(out, type);
  put32(out, count);
  if (type == 3 && count == 1) {
    put16(out, value);
    put16(out, 0);
  } else {
    put32(out, value);
  }
}
}  // namespace JTIFFFile

// Sets file to null without closing it, so it belongs where no file is open, as in the
// constructor.
void JTIFF::reset() {
  byteOrder = 'I';
  width = height = 0;
  bitsPerSample = 8;
  photometric = 2;
  samplesPerPixel = 1;
  minSampleValue = 0;
  maxSampleValue = 255;
  strips = 1;
  xResolution = yResolution = 300;
  imageKind = 1;
  file = nullptr;
  failed = false;
}

// The 16 bytes are the two resolutions. One sample per pixel gives 182 + 16 = 198, three give 182
// + 6 + 16 = 204.
std::uint32_t JTIFF::dataOffset() const {
  const std::uint32_t bitsList = samplesPerPixel > 1 ? 2u * samplesPerPixel : 0u;
  return JTIFFFile::kExtraOffset + bitsList + 16;
}

bool JTIFF::open(const char *path) {
  if (byteOrder != 'I' || path == nullptr) return false;
  close();
  file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  // close leaves the flag as it was, so an earlier file's failure is cleared here.
  failed = false;
  std::vector<unsigned char> header{'I', 'I'};
  JTIFFFile::put16(header, 42);
  JTIFFFile::put32(header, JTIFFFile::kDirectoryOffset);
  failed = std::fwrite(header.data(), 1, header.size(), file) != header.size();
  return !failed;
}

bool JTIFF::writeHeader() {
  using namespace JTIFFFile;
  if (file == nullptr || failed) return false;
  const std::uint32_t bytes = width * height * samplesPerPixel * (bitsPerSample / 8u);
  // One sample's bit count fits the entry; more go in a list after it.
  const bool bitsInline = samplesPerPixel == 1;
  const std::uint32_t bitsOffset = kExtraOffset;
  const std::uint32_t resolutionOffset = kExtraOffset + (bitsInline ? 0u : 2u * samplesPerPixel);
  std::vector<unsigned char> out;
  put16(out, kEntries);
  // TIFF wants the entries in ascending tag order, so a new one has to go in its numeric place.
  entry(out, 254, 4, 1, 0);
  entry(out, 256, 4, 1, width);
  entry(out, 257, 4, 1, height);
  entry(out, 258, 3, samplesPerPixel, bitsInline ? bitsPerSample : bitsOffset);
  entry(out, 259, 3, 1, 1);
  entry(out, 262, 3, 1, photometric);
  entry(out, 273, 4, 1, dataOffset());
  entry(out, 277, 3, 1, samplesPerPixel);
  entry(out, 278, 4, 1, height);
  entry(out, 279, 4, 1, bytes);
  entry(out, 280, 3, 1, minSampleValue);
  entry(out, 281, 3, 1, maxSampleValue);
  entry(out, 282, 5, 1, resolutionOffset);
  entry(out, 283, 5, 1, resolutionOffset + 8);
  // A next-directory offset of zero ends the chain.
  put32(out, 0);
  if (!bitsInline)
    for (std::uint16_t i = 0; i < samplesPerPixel; ++i) put16(out, bitsPerSample);
  // Each resolution is a fraction of two 32-bit numbers, here with denominator 1.
  put32(out, xResolution), put32(out, 1), put32(out, yResolution), put32(out, 1);
  failed = std::fseek(file, kDirectoryOffset, SEEK_SET) != 0 ||
           std::fwrite(out.data(), 1, out.size(), file) != out.size();
  return !failed;
}

// The byte count has to match the strip size that writeHeader records; it is not compared here. A
// null block returns false without setting the failed flag.
bool JTIFF::writeSamples(const void *samples, std::uint32_t bytes) {
  if (file == nullptr || failed || samples == nullptr) return false;
  failed = std::fseek(file, static_cast<long>(dataOffset()), SEEK_SET) != 0 ||
           std::fwrite(samples, 1, bytes, file) != bytes;
  return !failed;
}

bool JTIFF::close() {
  // With nothing open the answer is false, so a second close does not repeat the first one's
  // success.
  if (file == nullptr) return false;
  // fclose flushes buffered data, so a full disk may show up only at this point.
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  return closed && !failed;
}
