// A codec between the raw bytes of strips and tiles and their samples. It
// holds the raw buffer that the image object fills or flushes.
#pragma once

#include <cstdint>

class TiffDirectory;
class TiffIO;
class TiffImage;

class TiffCodec {
 public:
  TiffCodec() = default;
  TiffCodec(const TiffCodec &) = delete;
  TiffCodec &operator=(const TiffCodec &) = delete;
  virtual ~TiffCodec();

  virtual bool initialize(TiffDirectory *directory, TiffIO *io, TiffImage *image) = 0;
  virtual bool setupDecode() = 0;
  virtual bool setupEncode() = 0;
  virtual bool preDecode(std::uint32_t sample) = 0;
  virtual bool preEncode(std::uint32_t sample) = 0;
  virtual bool postEncode() = 0;
  // Swaps decoded samples of 16 or 32 bits when the file's order differs.
  virtual void postDecode(unsigned char *buffer, std::uint32_t count);
  virtual bool decodeRow(unsigned char *buffer, std::uint32_t count, std::uint32_t sample) = 0;
  // 1, or -1 when the image could not take a full raw buffer.
  virtual int encodeRow(const unsigned char *data, std::uint32_t count, std::uint32_t sample) = 0;
  virtual bool decodeStrip(unsigned char *buffer, std::uint32_t count, std::uint32_t sample) = 0;
  virtual int encodeStrip(const unsigned char *data, std::uint32_t count, std::uint32_t sample) = 0;
  virtual bool decodeTile(unsigned char *buffer, std::uint32_t count, std::uint32_t sample) = 0;
  virtual int encodeTile(const unsigned char *data, std::uint32_t count, std::uint32_t sample) = 0;
  virtual void close() {}
  virtual bool seek(std::uint32_t rows);
  virtual void cleanup() = 0;
  virtual std::uint32_t defaultStripSize(std::int32_t rows);
  virtual void defaultTileSize(std::int32_t &width, std::int32_t &height);

  // The raw buffer shared with the image object.
  void setRawBuffer(unsigned char *buffer, std::uint32_t size, bool owned);
  // An owned buffer of at least `size` bytes; false without memory.
  bool allocateRawBuffer(std::uint32_t size);
  unsigned char *rawBuffer() const { return raw_; }
  std::uint32_t rawSize() const { return rawSize_; }
  bool ownsRawBuffer() const { return ownsRaw_; }
  unsigned char *rawCursor() const { return rawCursor_; }
  std::uint32_t rawCount() const { return rawCount_; }
  // Back to the start of the buffer with `count` bytes waiting.
  void rewindRaw(std::uint32_t count) {
    rawCursor_ = raw_;
    rawCount_ = count;
  }
  std::int32_t row() const { return row_; }
  void setRow(std::int32_t row) { row_ = row; }

 protected:
  TiffDirectory *directory_ = nullptr;
  TiffIO *io_ = nullptr;
  TiffImage *image_ = nullptr;
  std::int32_t row_ = -1;
  unsigned char *raw_ = nullptr;
  std::uint32_t rawSize_ = 0;
  unsigned char *rawCursor_ = nullptr;
  std::uint32_t rawCount_ = 0;

  bool recordOnce(TiffDirectory *directory, TiffIO *io, TiffImage *image);

 private:
  // Ownership is the codec's own: a mapped view is never freed, and one
  // directory's reading does not decide what another's codec frees.
  bool ownsRaw_ = false;
};
