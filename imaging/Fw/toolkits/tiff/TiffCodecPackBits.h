// The PackBits run-length scheme: runs of equal bytes and literal stretches.
#pragma once

#include "TiffCodec.h"

class TiffCodecPackBits : public TiffCodec {
 public:
  bool initialize(TiffDirectory *directory, TiffIO *io, TiffImage *image) override {
    return recordOnce(directory, io, image);
  }
  bool setupDecode() override { return true; }
  bool setupEncode() override { return true; }
  bool preDecode(std::uint32_t) override { return true; }
  bool preEncode(std::uint32_t sample) override;
  bool postEncode() override { return true; }
  bool decodeRow(unsigned char *buffer, std::uint32_t count, std::uint32_t) override { return packBitsDecode(buffer, count); }
  int encodeRow(const unsigned char *data, std::uint32_t count, std::uint32_t sample) override;
  bool decodeStrip(unsigned char *buffer, std::uint32_t count, std::uint32_t) override { return packBitsDecode(buffer, count); }
  int encodeStrip(const unsigned char *data, std::uint32_t count, std::uint32_t sample) override {
    return encodeRows(data, count, sample);
  }
  bool decodeTile(unsigned char *buffer, std::uint32_t count, std::uint32_t) override { return packBitsDecode(buffer, count); }
  int encodeTile(const unsigned char *data, std::uint32_t count, std::uint32_t sample) override {
    return encodeRows(data, count, sample);
  }
  void cleanup() override {}

  void setRowSize(std::uint32_t rowSize) { rowSize_ = rowSize; }

 private:
  bool packBitsDecode(unsigned char *buffer, std::uint32_t count);
  int encodeRows(const unsigned char *data, std::uint32_t count, std::uint32_t sample);
  // Writes what the encoder has placed before `end` and moves `keep` (the
  // bytes from `keepFrom` to `end`) to the start of the emptied buffer.
  bool flushKeeping(unsigned char *&end, unsigned char *&keepFrom);

  std::uint32_t rowSize_ = 0;
};
