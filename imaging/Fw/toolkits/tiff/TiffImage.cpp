/*
 * Moves pixel data between a caller's buffers and the strips or tiles of a TIFF file, one unit at
 * a time. A read passes through fillUnit, which gives the codec the unit's raw bytes, then
 * startUnit, which positions the codec, and then the decoding. A write prepares the offset and
 * count tags in checkWrite, encodes into the codec's raw buffer and lets appendChunk store the
 * bytes and record them in the directory. Both directions share current_, the unit in the raw
 * buffer, and the unit counts that setUpCodec must have filled first.
 */
#include "TiffImage.h"

#include <algorithm>

#include "TiffCodecNone.h"
#include "TiffCodecPackBits.h"
#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"
#include "TiffStripImage.h"
#include "TiffTags.h"
#include "TiffTileImage.h"

using namespace tiff_tags;

namespace tiff_image {

// The table maps a byte to its mirror image; it is built on the first call and kept for later
// ones.
const unsigned char *bitReversalTable() {
  static const struct Table {
    unsigned char bytes[256];
    Table() : bytes() {
      for (int i = 0; i < 256; ++i) {
        unsigned char r = 0;
        // Bit n moves to bit 7 - n: for 0x06, bits 1 and 2 become 0x40 and 0x20, so the entry is
        // 0x60.
        for (int bit = 0; bit < 8; ++bit)
          if (i & (1 << bit)) r = static_cast<unsigned char>(r | (0x80 >> bit));
        bytes[i] = r;
      }
    }
  } table;
  return table.bytes;
}

void reverseBits(unsigned char *bytes, std::uint32_t count) {
  const unsigned char *table = bitReversalTable();
  for (std::uint32_t i = 0; i < count; ++i) bytes[i] = table[bytes[i]];
}

// Rounds up, so a partly filled last tile counts: 100 by 32 is 131 / 32 = 4. The 64-bit sum cannot
// wrap; b must not be 0.
std::uint32_t ceilDivide(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>((std::uint64_t{a} + b - 1) / b);
}

}  // namespace tiff_image

TiffImage::TiffImage(TiffDirectory *directory, TiffIO *io, bool tiled)
    : directory_(directory), io_(io), tiled_(tiled) {}

TiffImage::~TiffImage() = default;

std::unique_ptr<TiffImage> TiffImage::create(TiffDirectory *directory, TiffIO *io) {
  std::unique_ptr<TiffImage> image;
  if (io->has(TiffIO::kTiled))
    image.reset(new TiffTileImage(directory, io));
  else
    image.reset(new TiffStripImage(directory, io));
  // Has to wait until construction is over: it calls updateSize, which is pure virtual in the base
  // and could not reach the derived class from the base constructor.
  image->setUpCodec();
  return image;
}

// Without a TileLength or RowsPerStrip tag the count falls back to one unit for each sample.
std::uint32_t TiffImage::unitCount() {
  if (tiled_)
    return directory_->getTag(kTileLength) != nullptr ? directory_->numberOfTiles() : directory_->samplesPerPixel();
  return directory_->getTag(kRowsPerStrip) != nullptr ? directory_->numberOfStrips() : directory_->samplesPerPixel();
}

void TiffImage::setUpCodec() {
  units_ = unitCount();
  // With separate planes the units of one sample lie together: 12 strips with 3 samples give 4 per
  // plane. Other layouts count all units as one plane.
  unitsPerPlane_ = units_;
  if (directory_->planarConfig() == 2) {
    const std::uint16_t samples = directory_->samplesPerPixel();
    if (samples == 0) TIFF_THROW(1, "%s: SamplesPerPixel of 0", io_->name().c_str());
    unitsPerPlane_ /= samples;
  }
  switch (directory_->compression()) {
    case kCompressionNone: codec_.reset(new TiffCodecNone()); break;
    case kCompressionPackBits: codec_.reset(new TiffCodecPackBits()); break;
    default: TIFF_THROW(1, "%s: Unsupported tiff compression in file ;", io_->name().c_str());
  }
  if (!codec_->initialize(directory_, io_, this)) TIFF_THROW(1, "%s: Problem intializing codec in;", io_->name().c_str());
  updateSize();
}

std::uint32_t TiffImage::numberOfStrips() { return directory_->numberOfStrips(); }
std::uint32_t TiffImage::vStripSize(std::uint32_t rows) const { return directory_->vStripSize(rows); }
std::uint32_t TiffImage::vTileSize(std::uint32_t rows) const { return directory_->vTileSize(rows); }
std::uint32_t TiffImage::tileSize() const { return directory_->vTileSize(directory_->tileLength()); }

std::uint32_t TiffImage::stripSize() {
  return vStripSize(std::min(directory_->rowsPerStrip(), directory_->imageLength()));
}

// With separate planes, 4 strips per plane and 32 rows per strip, row 40 of sample 2 is 1 + 2 * 4
// = 9. Other layouts ignore sample and do not check it.
std::uint32_t TiffImage::computeStrip(std::uint32_t row, std::uint32_t sample) {
  std::uint32_t strip = row / directory_->rowsPerStrip();
  if (directory_->planarConfig() == 2) {
    const std::uint16_t samples = directory_->samplesPerPixel();
    if (sample >= samples) TIFF_THROW(1, "%u, Sample out of range, max %u", sample, static_cast<unsigned>(samples));
    strip += sample * unitsPerPlane_;
  }
  return strip;
}

// Numbers tiles across, then down, then by depth, then by sample. A 100 x 70 image, one slice
// deep, in 32 x 32 tiles has 4 across and 3 down, so x 40, y 65 is 4 * 2 + 1 = 9; with separate
// planes sample 1 adds 12 and gives 21.
std::uint32_t TiffImage::computeTile(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t sample) const {
  const std::uint32_t width = directory_->imageWidth();
  const std::uint32_t length = directory_->imageLength();
  const std::uint32_t depth = directory_->imageDepth();
  std::uint32_t tw = directory_->tileWidth();
  std::uint32_t tl = directory_->tileLength();
  std::uint32_t td = directory_->tileDepth();
  if (tw == 0) tw = width;
  if (tl == 0) tl = length;
  if (td == 0) td = depth;
  if (tw == 0 || tl == 0 || td == 0) return 1;
  const std::uint32_t across = tiff_image::ceilDivide(width, tw);
  const std::uint32_t down = tiff_image::ceilDivide(length, tl);
  const std::uint32_t deep = tiff_image::ceilDivide(depth, td);
  if (depth == 1) z = 0;
  const std::uint32_t tile = across * down * (z / td) + across * (y / tl) + x / tw;
  if (directory_->planarConfig() == 2) return across * down * deep * sample + tile;
  return tile;
}

// Returns the directory's own vector by reference, so changes made by appendChunk reach the
// directory.
std::vector<std::uint32_t> &TiffImage::offsets() const {
  return tiled_ ? directory_->tileOffsets() : directory_->stripOffsets();
}

std::vector<std::uint32_t> &TiffImage::byteCounts() const {
  return tiled_ ? directory_->tileByteCounts() : directory_->stripByteCounts();
}

// Undoes computeTile within one plane: with 4 tiles across, 3 down and 12 per plane, tile 21
// becomes 9, giving column 9 % 4 * 32 = 32 and row 9 / 4 % 3 * 32 = 64. The % down step drops the
// depth slice.
void TiffImage::tileOrigin(std::uint32_t tile, std::uint32_t &row, std::uint32_t &column) const {
  row = 0;
  column = 0;
  const std::uint32_t tw = directory_->tileWidth();
  const std::uint32_t tl = directory_->tileLength();
  if (tw == 0 || tl == 0 || unitsPerPlane_ == 0) return;
  const std::uint32_t across = tiff_image::ceilDivide(directory_->imageWidth(), tw);
  const std::uint32_t down = tiff_image::ceilDivide(directory_->imageLength(), tl);
  if (across == 0 || down == 0) return;
  const std::uint32_t inPlane = tile % unitsPerPlane_;
  column = inPlane % across * tw;
  row = inPlane / across % down * tl;
}

// A strip's row counts from the top of its own plane: with 4 strips per plane of 32 rows each,
// strip 5 starts at row 32, not 160.
std::uint32_t TiffImage::rowOfUnit(std::uint32_t unit) {
  if (tiled_) {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    tileOrigin(unit, row, column);
    column_ = static_cast<std::int32_t>(column);
    return row;
  }
  return unitsPerPlane_ == 0 ? 0 : (unit % unitsPerPlane_) * directory_->rowsPerStrip();
}

// FillOrder values 1 and 2 equal the two fill flags, so a shared bit means the same order: 2 & 1
// is 0 and the bytes need reversing, 1 & 1 is not.
bool TiffImage::fillOrdersDiffer() const { return (directory_->fillOrder() & io_->flags() & TiffIO::kFillOrderBits) == 0; }

// Bad counts, failed seeks and short reads throw. The one quiet failure is a mapped tile that runs
// past the read limit: current_ stays at -1, which readEncodedTile turns into a result of 0.
void TiffImage::fillUnit(std::uint32_t unit) {
  const char *name = io_->name().c_str();
  std::vector<std::uint32_t> &counts = byteCounts();
  std::vector<std::uint32_t> &starts = offsets();
  if (unit >= counts.size() || unit >= starts.size())
    TIFF_THROW(1004, tiled_ ? "%d: Invalid tile byte count, tile %d" : "%d: Invalid strip byte count, strip %d", 0,
               static_cast<int>(unit));
  const std::uint32_t count = counts[unit];
  const std::uint32_t offset = starts[unit];
  if (count == 0)
    TIFF_THROW(1004, tiled_ ? "%d: Invalid tile byte count, tile %d" : "%d: Invalid strip byte count, strip %d",
               static_cast<int>(count), static_cast<int>(unit));
  // Added in 64 bits, since offset 0xFFFFFF00 with count 0x200 would wrap to 0x100 in 32 bits and
  // pass the limit checks below.
  const std::uint64_t end = std::uint64_t{offset} + count;
  unsigned char *mapped = io_->mappedBase();
  // Mapped bytes are used in place, without a copy. Reversing their bits would write into the
  // mapping, so a unit that needs it takes the copying path instead.
  if (mapped != nullptr && io_->has(TiffIO::kMapped) && !fillOrdersDiffer()) {
    codec_->setRawBuffer(nullptr, 0, false);
    if (end > io_->readLimit()) {
      current_ = -1;
      if (tiled_) return;
      TIFF_THROW(4002, "%s: Read error on strip %d", name, static_cast<int>(unit));
    }
    codec_->setRawBuffer(mapped + offset, count, false);
  } else {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    if (tiled_) tileOrigin(unit, row, column);
    // Checked before any buffer is made for it, so a count that the file
    // cannot hold never becomes an allocation.
    if (end > io_->readLimit()) {
      current_ = -1;
      if (tiled_)
        TIFF_THROW(4002, "%s: Read error at row %d, col %d", name, static_cast<int>(row), static_cast<int>(column));
      TIFF_THROW(4002, "%s: Read error at scanline %d", name, static_cast<int>(codec_->row()));
    }
    if (codec_->rawBuffer() == nullptr || codec_->rawSize() < count) {
      current_ = -1;
      // A buffer the codec was lent is not the codec's to replace.
      if (codec_->rawBuffer() != nullptr && !codec_->ownsRawBuffer())
        TIFF_THROW(1, tiled_ ? "%s: Data buffer too small to hold tile %d" : "%s: Data buffer too small to hold strip %d",
                   name, static_cast<int>(unit));
      // Rounds up to whole 1024-byte blocks, so 1500 becomes 2048. A count near the 32-bit limit
      // can round past it, hence the check before the cast.
      const std::uint64_t rounded = (std::uint64_t{count} + 1023) / 1024 * 1024;
      if (rounded > 0xFFFFFFFFu || !codec_->allocateRawBuffer(static_cast<std::uint32_t>(rounded)))
        TIFF_THROW(1001, "%s: No space for data buffer at scanline %d", name, static_cast<int>(codec_->row()));
    }
    if (!io_->seekTo(offset)) {
      if (tiled_)
        TIFF_THROW(4004, "%s: Seek error at row %d, col %d, tile %d", name, static_cast<int>(row),
                   static_cast<int>(column), static_cast<int>(unit));
      TIFF_THROW(4004, "%s: Seek error at scanline %d, strip %d", name, static_cast<int>(codec_->row()),
                 static_cast<int>(unit));
    }
    if (io_->read(codec_->rawBuffer(), count) != count) {
      if (tiled_)
        TIFF_THROW(4002, "%s: Read error at row %d, col %d", name, static_cast<int>(row), static_cast<int>(column));
      TIFF_THROW(4002, "%s: Read error at scanline %d", name, static_cast<int>(codec_->row()));
    }
    if (fillOrdersDiffer()) tiff_image::reverseBits(codec_->rawBuffer(), count);
  }
  codec_->rewindRaw(count);
  startUnit(unit);
}

// The decoder's setup runs once, while the row and the sample plane are renewed for each unit that
// is read.
void TiffImage::startUnit(std::uint32_t unit) {
  if (!codecSetUp_) {
    codec_->setupDecode();
    codecSetUp_ = true;
  }
  current_ = unit;
  codec_->setRow(static_cast<std::int32_t>(rowOfUnit(unit)));
  codec_->preDecode(unitsPerPlane_ == 0 ? 0 : unit / unitsPerPlane_);
}

std::uint32_t TiffImage::readEncodedStrip(std::uint32_t strip, void *buffer, std::uint32_t size) {
  if (tiled_) TIFF_THROW(1, "%s: Can not read scanlines from a tiled image", io_->name().c_str());
  const std::uint32_t strips = directory_->numberOfStrips();
  if (strip >= strips || strip >= units_)
    TIFF_THROW(1, "%d: Strip out of range, max %d", static_cast<int>(strip), static_cast<int>(strips));
  const std::uint32_t rowsPerStrip = directory_->rowsPerStrip();
  const std::uint32_t length = directory_->imageLength();
  std::uint32_t rows = rowsPerStrip;
  // The last strip of each plane holds what is left of the image's rows.
  const bool lastOfPlane = unitsPerPlane_ != 0 && strip % unitsPerPlane_ == unitsPerPlane_ - 1;
  // 100 rows at 32 per strip make 4 strips, and the last holds 100 % 32 = 4. An even division
  // leaves the full height.
  if (lastOfPlane && length % rowsPerStrip != 0) rows = length % rowsPerStrip;
  if (rows > length) rows = length;
  std::uint32_t count = directory_->vStripSize(rows);
  if (size != 0 && size < count) count = size;
  fillUnit(strip);
  if (current_ < 0) return 0;
  auto *out = static_cast<unsigned char *>(buffer);
  if (!codec_->decodeStrip(out, count, unitsPerPlane_ == 0 ? 0 : strip / unitsPerPlane_)) return 0;
  codec_->postDecode(out, count);
  return count;
}

std::uint32_t TiffImage::readEncodedTile(std::uint32_t tile, void *buffer, std::uint32_t size) {
  if (!tiled_) TIFF_THROW(1, "%s: Can not read tiles from a stripped image", io_->name().c_str());
  if (tile >= units_) TIFF_THROW(1, "%d: Tile out of range, max %d", static_cast<int>(tile), static_cast<int>(units_));
  // Tiles at the right and bottom edges are decoded at full size too; unlike the last strip, they
  // are not cut to the image.
  std::uint32_t count = tileSize();
  if (size != 0 && size < count) count = size;
  fillUnit(tile);
  if (current_ < 0) return 0;
  auto *out = static_cast<unsigned char *>(buffer);
  if (!codec_->decodeTile(out, count, unitsPerPlane_ == 0 ? 0 : tile / unitsPerPlane_)) return 0;
  codec_->postDecode(out, count);
  return count;
}

// Runs while kWriting is still clear. Setting that flag at the end keeps later writes from
// resetting the tags; flush clears it, so the next write comes through here again.
void TiffImage::checkWrite() {
  const char *name = io_->name().c_str();
  if (!io_->writable()) TIFF_THROW(1, "%s: File not open for writing", name);
  if (directory_->getTag(kImageWidth) == nullptr)
    TIFF_THROW(1002, "%s: Must set \"ImageWidth\" before writing data", name);
  if (directory_->getTag(kPlanarConfig) == nullptr)
    TIFF_THROW(1003, "%s: Must set \"PlanarConfiguration\" before writing data", name);
  const std::uint32_t offsetTag = tiled_ ? kTileOffsets : kStripOffsets;
  const std::uint32_t countTag = tiled_ ? kTileByteCounts : kStripByteCounts;
  // Existing offsets are kept and only the counts restart at 0, so appendChunk begins at a unit's
  // old offset. Otherwise both are 0, and offset 0 tells appendChunk that the unit has no place
  // yet.
  if (directory_->getTag(offsetTag) != nullptr) {
    const std::uint32_t units = unitCount();
    directory_->setTag(TiffTagEntryT<std::vector<unsigned int>>(countTag, kLong, units, std::vector<unsigned int>(units)));
  } else {
    directory_->setTag(TiffTagEntryT<std::vector<unsigned int>>(offsetTag, kLong, units_, std::vector<unsigned int>(units_)));
    directory_->setTag(TiffTagEntryT<std::vector<unsigned int>>(countTag, kLong, units_, std::vector<unsigned int>(units_)));
  }
  updateSize();
  io_->set(TiffIO::kWriting);
}

// One unit can arrive in several chunks, because encoders empty a full buffer through flushData.
// The first chunk of a new unit goes to the end of the file; the next follows directly, so offset
// 1000 with count 200 continues at 1200. A unit's chunks must therefore not be mixed with
// another's.
void TiffImage::appendChunk(std::uint32_t unit, unsigned char *bytes, std::uint32_t count) {
  const char *name = io_->name().c_str();
  std::vector<std::uint32_t> &starts = offsets();
  std::vector<std::uint32_t> &counts = byteCounts();
  if (unit >= starts.size() || unit >= counts.size())
    TIFF_THROW(1, "%s: Seek error at scanline %d", name, static_cast<int>(codec_->row()));
  std::uint64_t position;
  if (starts[unit] != 0) {
    position = std::uint64_t{starts[unit]} + counts[unit];
    if (!io_->seekTo(position)) TIFF_THROW(1, "%s: Seek error at scanline %d", name, static_cast<int>(codec_->row()));
  } else {
    const std::int64_t end = io_->seek(0, 2);
    if (end < 0) TIFF_THROW(1, "%s: Seek error at scanline %d", name, static_cast<int>(codec_->row()));
    position = static_cast<std::uint64_t>(end);
  }
  // Offsets and counts are 32-bit fields of the file.
  if (position + count > 0xFFFFFFFFu) TIFF_THROW(1, "%s: Write error at scanline %d", name, static_cast<int>(codec_->row()));
  // The offset is recorded before the write, but the count grows only once all bytes are written,
  // so a failed write adds nothing to it.
  if (starts[unit] == 0) starts[unit] = static_cast<std::uint32_t>(position);
  if (io_->write(bytes, count) != count)
    TIFF_THROW(1, "%s: Write error at scanline %d", name, static_cast<int>(codec_->row()));
  counts[unit] += count;
}

// Relies on current_ to know whose bytes are waiting. They can be reversed in place because the
// buffer is rewound straight afterwards.
bool TiffImage::flushData() {
  if (!io_->has(TiffIO::kWriting)) return false;
  const std::uint32_t count = codec_->rawCount();
  if (count > 0 && current_ >= 0) {
    if (fillOrdersDiffer()) tiff_image::reverseBits(codec_->rawBuffer(), count);
    appendChunk(static_cast<std::uint32_t>(current_), codec_->rawBuffer(), count);
  }
  codec_->rewindRaw(0);
  return true;
}

// A TiffError from flushData is replaced by one general message, and kWriting then stays set
// because the clear is not reached.
void TiffImage::flush() {
  if (!io_->has(TiffIO::kWriting)) TIFF_THROW(1, "Failed to flush out image data.");
  try {
    flushData();
  } catch (const TiffError &) {
    TIFF_THROW(1, "Failed to flush out image data.");
  }
  io_->clear(TiffIO::kWriting);
}

std::int32_t TiffImage::writeEncoded(std::uint32_t unit, const void *data, std::uint32_t count) {
  if (!io_->has(TiffIO::kWriting)) checkWrite();
  // A lent buffer, such as the mapped bytes from fillUnit, is not used for encoding; the codec
  // gets its own, of at least 16384 bytes.
  if (codec_->rawBuffer() == nullptr || !codec_->ownsRawBuffer()) {
    const std::uint32_t size = std::max<std::uint32_t>(cachedSize(), 16384);
    if (!codec_->allocateRawBuffer(size)) TIFF_THROW(1001, "%s: No space for output buffer", io_->name().c_str());
  }
  // Set before encoding, because the encoder may call flushData midway and that call needs to know
  // the unit.
  current_ = unit;
  codec_->setRow(static_cast<std::int32_t>(rowOfUnit(unit)));
  if (!codecSetUp_) {
    codec_->setupEncode();
    codecSetUp_ = true;
  }
  const std::uint32_t sample = unitsPerPlane_ == 0 ? 0 : unit / unitsPerPlane_;
  const auto *bytes = static_cast<const unsigned char *>(data);
  if (!codec_->preEncode(sample)) return 0;
  const int encoded = tiled_ ? codec_->encodeTile(bytes, count, sample) : codec_->encodeStrip(bytes, count, sample);
  if (encoded < 0 || !codec_->postEncode()) return 0;
  const std::uint32_t waiting = codec_->rawCount();
  if (waiting > 0) {
    if (fillOrdersDiffer()) tiff_image::reverseBits(codec_->rawBuffer(), waiting);
    appendChunk(unit, codec_->rawBuffer(), waiting);
  }
  codec_->rewindRaw(0);
  return static_cast<std::int32_t>(count);
}

std::int32_t TiffImage::writeEncodedStrip(std::uint32_t strip, const void *data, std::uint32_t count) {
  if (tiled_) TIFF_THROW(1, "%s: Can not write scanlines to a tiled image", io_->name().c_str());
  // Comes before the range check, because growing by a strip uses the offset and count tags that
  // checkWrite sets up.
  if (!io_->has(TiffIO::kWriting)) checkWrite();
  if (strip >= units_) {
    if (directory_->planarConfig() == 2) TIFF_THROW(1, "Can not grow image by strips when using separate planes");
    // Grows one strip at a time; a strip further on is out of range.
    if (strip > units_) TIFF_THROW(1, "%d: Strip out of range, max %d", static_cast<int>(strip), static_cast<int>(units_));
    std::vector<std::uint32_t> &starts = offsets();
    std::vector<std::uint32_t> &counts = byteCounts();
    starts.push_back(0);
    counts.push_back(0);
    directory_->getTag(kStripOffsets)->setCount(static_cast<std::uint32_t>(starts.size()));
    directory_->getTag(kStripByteCounts)->setCount(static_cast<std::uint32_t>(counts.size()));
    ++units_;
    unitsPerPlane_ = tiff_image::ceilDivide(directory_->imageLength(), directory_->rowsPerStrip());
  }
  return writeEncoded(strip, data, count);
}

// Input beyond one tile is cut off, so the result can be below count. A 0 from writeEncoded
// becomes -1 only when there was input.
std::int32_t TiffImage::writeEncodedTile(std::uint32_t tile, const void *data, std::uint32_t count) {
  if (!tiled_) TIFF_THROW(1, "%s: Can not write tiles to a stripped image", io_->name().c_str());
  if (!io_->has(TiffIO::kWriting)) checkWrite();
  if (tile >= units_) TIFF_THROW(1, "%d: Tile out of range, max %d", static_cast<int>(tile), static_cast<int>(units_));
  const std::uint32_t size = tileSize();
  const std::int32_t taken = writeEncoded(tile, data, std::min(count, size));
  return taken == 0 && count != 0 ? -1 : taken;
}
