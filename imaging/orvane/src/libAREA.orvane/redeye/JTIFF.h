// The red-eye engine's TIFF writer for its debug and template images:
// uncompressed, one strip, chunky samples, Intel byte order.
#pragma once

#include <cstdint>
#include <cstdio>

class JTIFF {
 public:
  JTIFF() { reset(); }
  JTIFF(const JTIFF &) = delete;
  JTIFF &operator=(const JTIFF &) = delete;
  ~JTIFF() { close(); }

  // Byte order "I", RGB, 1 sample per pixel, one strip, 300 x 300 per inch,
  // 8 bits.
  void reset();
  // Creates the file and writes the byte-order mark, 42 and the directory
  // offset; false when it cannot be created or the byte order is not "I".
  bool open(const char *path);
  bool writeHeader();
  // The sample block at the data offset; false when not all was written.
  bool writeSamples(const void *samples, std::uint32_t bytes);
  // True when the file was written out completely.
  bool close();

  char byteOrder;
  std::uint32_t width, height;
  std::uint16_t bitsPerSample;
  std::uint16_t photometric;
  std::uint16_t samplesPerPixel;
  std::uint16_t minSampleValue, maxSampleValue;
  std::uint32_t strips;
  std::uint32_t xResolution, yResolution;
  std::int32_t imageKind;

 private:
  std::uint32_t dataOffset() const;
  std::FILE *file;
  bool failed;
};
