/*
 * Manages the raw buffer that a codec shares with its image and supplies the inherited fallbacks
 * for byte swapping, seeking and default strip and tile sizes. The directory and io pointers must
 * be recorded before postDecode runs, as it uses both unchecked.
 */
#include "TiffCodec.h"

#include <new>

#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"

// Frees an owned buffer and, once io_ is recorded, clears its flag, so the TiffIO must outlive the
// codec.
TiffCodec::~TiffCodec() { setRawBuffer(nullptr, 0, false); }

bool TiffCodec::recordOnce(TiffDirectory *directory, TiffIO *io, TiffImage *image) {
  if (directory_ == nullptr) {
    directory_ = directory;
    io_ = io;
    image_ = image;
  }
  return true;
}

// The old buffer is freed first, so never pass in the one already owned.
void TiffCodec::setRawBuffer(unsigned char *buffer, std::uint32_t size, bool owned) {
  if (ownsRaw_) delete[] raw_;
  raw_ = buffer;
  rawSize_ = size;
  ownsRaw_ = owned;
  rawCursor_ = buffer;
  rawCount_ = 0;
  if (io_ != nullptr) {
    if (owned)
      io_->set(TiffIO::kOwnBuffer);
    else
      io_->clear(TiffIO::kOwnBuffer);
  }
}

bool TiffCodec::allocateRawBuffer(std::uint32_t size) {
  // A zero size still allocates one byte, while rawSize_ stays 0.
  unsigned char *buffer = new (std::nothrow) unsigned char[size == 0 ? 1 : size];
  if (buffer == nullptr) return false;
  setRawBuffer(buffer, size, true);
  return true;
}

void TiffCodec::postDecode(unsigned char *buffer, std::uint32_t count) {
  if (!io_->has(TiffIO::kSwap)) return;
  const std::uint16_t bits = directory_->bitsPerSample().at(0);
  if (bits == 16) io_->swabArray(reinterpret_cast<std::uint16_t *>(buffer), count / 2);
  if (bits == 32) io_->swabArray(reinterpret_cast<std::uint32_t *>(buffer), count / 4);
}

bool TiffCodec::seek(std::uint32_t) { TIFF_THROW(1, "Compression algorithm does not support random access"); }

std::uint32_t TiffCodec::defaultStripSize(std::int32_t rows) {
  if (rows > 0) return static_cast<std::uint32_t>(rows);
  std::uint32_t scanline = directory_->scanlineSize();
  if (scanline == 0) scanline = 1;
  // Aims at 8192 bytes per strip: a 3000-byte scanline gives 2 rows, a 10000-byte one gives 0,
  // raised to 1.
  const std::uint32_t derived = 8192 / scanline;
  return derived < 1 ? 1 : derived;
}

void TiffCodec::defaultTileSize(std::int32_t &width, std::int32_t &height) {
  if (width <= 0) width = 256;
  if (height <= 0) height = 256;
  // Rounds up to a multiple of 16: 100 becomes 112, 256 stays.
  width = (width + 15) / 16 * 16;
  height = (height + 15) / 16 * 16;
}
