// Strips and tiles stored as they are.
#pragma once

#include "TiffCodec.h"

// Passes each row, strip and tile call to one of two copy routines, since stored data has no row
// structure to respect. The sample number is ignored, and there is no state beyond the base
// class's cursor and count.
class TiffCodecNone : public TiffCodec {
 public:
  bool initialize(TiffDirectory *directory, TiffIO *io, TiffImage *image) override {
    return recordOnce(directory, io, image);
  }
  bool setupDecode() override { return true; }
  bool setupEncode() override { return true; }
  bool preDecode(std::uint32_t) override { return true; }
  bool preEncode(std::uint32_t) override { return true; }
  bool postEncode() override { return true; }
  bool decodeRow(unsigned char *buffer, std::uint32_t count, std::uint32_t) override { return dumpModeDecode(buffer, count); }
  int encodeRow(const unsigned char *data, std::uint32_t count, std::uint32_t) override { return dumpModeEncode(data, count); }
  bool decodeStrip(unsigned char *buffer, std::uint32_t count, std::uint32_t) override { return dumpModeDecode(buffer, count); }
  int encodeStrip(const unsigned char *data, std::uint32_t count, std::uint32_t) override { return dumpModeEncode(data, count); }
  bool decodeTile(unsigned char *buffer, std::uint32_t count, std::uint32_t) override { return dumpModeDecode(buffer, count); }
  int encodeTile(const unsigned char *data, std::uint32_t count, std::uint32_t) override { return dumpModeEncode(data, count); }
  // Skips forward from the current cursor by whole scanlines; it cannot go back.
  bool seek(std::uint32_t rows) override;
  void cleanup() override {}

 private:
  // Throws before moving the cursor when fewer than `count` bytes are waiting.
  bool dumpModeDecode(unsigned char *buffer, std::uint32_t count);
  // Returns 1, or -1 when a flush fails; a buffer filled exactly is flushed at once.
  int dumpModeEncode(const unsigned char *data, std::uint32_t count);
};
