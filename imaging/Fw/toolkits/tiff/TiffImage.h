// The pixel data of one directory: strips or tiles, moved through the
// directory's codec between the caller and the file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TiffCodec;
class TiffDirectory;
class TiffIO;

class TiffImage {
 public:
  // A tile image when the file is tiled, else a strip image, with its codec.
  static std::unique_ptr<TiffImage> create(TiffDirectory *directory, TiffIO *io);
  TiffImage(const TiffImage &) = delete;
  TiffImage &operator=(const TiffImage &) = delete;
  virtual ~TiffImage();
  virtual std::uint32_t updateSize() = 0;
  virtual std::uint32_t cachedSize() const = 0;

  bool isTiled() const { return tiled_; }
  TiffCodec *codec() const { return codec_.get(); }
  std::uint32_t units() const { return units_; }
  std::uint32_t unitsPerPlane() const { return unitsPerPlane_; }

  std::uint32_t numberOfStrips();
  std::uint32_t vStripSize(std::uint32_t rows) const;
  std::uint32_t stripSize();
  std::uint32_t computeStrip(std::uint32_t row, std::uint32_t sample);
  std::uint32_t computeTile(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t sample) const;
  std::uint32_t tileSize() const;
  std::uint32_t vTileSize(std::uint32_t rows) const;

  // Decode one unit into the buffer (size 0: the whole unit, else at most
  // size bytes); the bytes decoded, 0 when a codec step fails.
  std::uint32_t readEncodedStrip(std::uint32_t strip, void *buffer, std::uint32_t size);
  std::uint32_t readEncodedTile(std::uint32_t tile, void *buffer, std::uint32_t size);
  // Encode and append one unit; the bytes taken, or 0 (strips) / -1
  // (tiles) when a codec step fails.
  std::int32_t writeEncodedStrip(std::uint32_t strip, const void *data, std::uint32_t count);
  std::int32_t writeEncodedTile(std::uint32_t tile, const void *data, std::uint32_t count);
  // Writes what is left in the raw buffer and ends the writing.
  void flush();
  // The encoders' call when their raw buffer is full.
  bool flushData();

 protected:
  TiffImage(TiffDirectory *directory, TiffIO *io, bool tiled);

  TiffDirectory *directory_;
  TiffIO *io_;

 private:
  void setUpCodec();
  std::uint32_t unitCount();
  bool fillOrdersDiffer() const;
  void fillUnit(std::uint32_t unit);
  void startUnit(std::uint32_t unit);
  void checkWrite();
  void appendChunk(std::uint32_t unit, unsigned char *bytes, std::uint32_t count);
  std::vector<std::uint32_t> &offsets() const;
  std::vector<std::uint32_t> &byteCounts() const;
  // The pixel row and column where a tile starts in its plane.
  void tileOrigin(std::uint32_t tile, std::uint32_t &row, std::uint32_t &column) const;
  std::uint32_t rowOfUnit(std::uint32_t unit);
  std::int32_t writeEncoded(std::uint32_t unit, const void *data, std::uint32_t count);

  std::unique_ptr<TiffCodec> codec_;
  std::uint32_t unitsPerPlane_ = 0;
  std::uint32_t units_ = 0;
  bool codecSetUp_ = false;
  bool tiled_;
  // The strip or tile in the raw buffer; -1 when none.
  std::int64_t current_ = -1;
  std::int32_t column_ = 0;
};
