/*
 * Packs and unpacks PackBits data in the raw buffer. Decoding expands control bytes until the
 * requested output is full; encoding runs a small state machine over one row at a time and flushes
 * through the image when room runs short. Strips and tiles are encoded row by row, so preEncode or
 * setRowSize should give the row size first.
 */
#include "TiffCodecPackBits.h"

#include <cstring>

#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"
#include "TiffImage.h"

bool TiffCodecPackBits::preEncode(std::uint32_t) {
  rowSize_ = io_->has(TiffIO::kTiled) ? directory_->tileRowSize() : directory_->scanlineSize();
  return true;
}

bool TiffCodecPackBits::packBitsDecode(unsigned char *buffer, std::uint32_t count) {
  std::uint32_t wanted = count;
  unsigned char *out = buffer;
  while (rawCount_ > 0 && wanted > 0) {
    // The signed control byte picks the case: -2 repeats the next byte 3 times, 2 copies the next
    // 3 bytes, and -128 does nothing.
    const int n = static_cast<signed char>(*rawCursor_++);
    --rawCount_;
    if (n == -128) continue;
    if (n < 0) {
      if (rawCount_ < 1) break;
      // A run longer than the output still wanted is cut at its end.
      std::uint32_t length = static_cast<std::uint32_t>(1 - n);
      if (length > wanted) length = wanted;
      std::memset(out, *rawCursor_, length);
      ++rawCursor_;
      --rawCount_;
      out += length;
      wanted -= length;
    } else {
      const std::uint32_t length = static_cast<std::uint32_t>(n) + 1;
      // A literal cut off by the end of the input is dropped whole, and the check after the loop
      // then throws.
      if (rawCount_ < length) {
        rawCursor_ += rawCount_;
        rawCount_ = 0;
        break;
      }
      const std::uint32_t copied = length < wanted ? length : wanted;
      std::memcpy(out, rawCursor_, copied);
      // Moves past the full literal even if the output took less of it, so the cursor lands on the
      // next control byte.
      rawCursor_ += length;
      rawCount_ -= length;
      out += copied;
      wanted -= copied;
    }
  }
  if (wanted > 0) TIFF_THROW(1, "PackBitsDecode: Not enough data for scanline %d", static_cast<int>(row_));
  return true;
}

bool TiffCodecPackBits::flushKeeping(unsigned char *&end, unsigned char *&keepFrom) {
  const auto keep = static_cast<std::uint32_t>(end - keepFrom);
  // Only bytes before keepFrom are counted for writing; the kept ones are counted later, when the
  // row ends.
  rawCount_ += static_cast<std::uint32_t>(keepFrom - rawCursor_);
  // The image writes the buffer out and puts the cursor back at its start.
  if (!image_->flushData()) return false;
  // The kept bytes may overlap their new place, hence memmove.
  std::memmove(rawCursor_, keepFrom, keep);
  keepFrom = rawCursor_;
  end = rawCursor_ + keep;
  return true;
}

namespace tiff_codec_pack_bits {

// What the last output allows: kBase has nothing to extend, kLiteral has an open literal, kRun
// ends in a run, and kLiteralRun ends in a run placed right after a literal.
enum State { kBase, kLiteral, kRun, kLiteralRun };

}  // namespace tiff_codec_pack_bits

int TiffCodecPackBits::encodeRow(const unsigned char *data, std::uint32_t count, std::uint32_t) {
  using namespace tiff_codec_pack_bits;
  unsigned char *op = rawCursor_;
  unsigned char *const limit = raw_ + rawSize_;
  unsigned char *lastLiteral = nullptr;
  State state = kBase;
  while (count > 0) {
    const unsigned char b = *data++;
    --count;
    std::uint32_t n = 1;
    for (; count > 0 && *data == b; --count, ++data) ++n;
    for (;;) {
      // An open literal must stay in the buffer, because its control byte may still grow;
      // otherwise nothing is kept.
      if (limit - op < 3) {
        if (state == kLiteral || state == kLiteralRun) {
          if (!flushKeeping(op, lastLiteral)) return -1;
        } else {
          unsigned char *none = op;
          if (!flushKeeping(op, none)) return -1;
        }
      }
      if (state == kLiteralRun) {
        // A run of two after a literal joins the literal when a single byte
        // follows: the literal grows instead of a new control byte.
        if (n == 1 && static_cast<signed char>(op[-2]) == -1 && static_cast<signed char>(*lastLiteral) < 126) {
          *lastLiteral = static_cast<unsigned char>(*lastLiteral + 2);
          state = *lastLiteral == 127 ? kBase : kLiteral;
          op[-2] = op[-1];
        } else {
          state = kRun;
        }
        // The current byte is not placed yet; it goes round again under the new state.
        continue;
      }
      if (n > 1) {
        if (state == kBase) state = kRun;
        if (state == kLiteral) state = kLiteralRun;
        // A run holds at most 128 bytes: 300 equal bytes become runs of 128, 128 and 44.
        if (n > 128) {
          *op++ = static_cast<unsigned char>(-127);
          *op++ = b;
          n -= 128;
          continue;
        }
        *op++ = static_cast<unsigned char>(1 - static_cast<int>(n));
        *op++ = b;
        break;
      }
      if (state == kLiteral) {
        *lastLiteral = static_cast<unsigned char>(*lastLiteral + 1);
        // A control byte of 127 means 128 literal bytes, the maximum, so the next byte starts
        // afresh.
        if (*lastLiteral == 127) state = kBase;
        *op++ = b;
        break;
      }
      lastLiteral = op;
      *op++ = 0;
      *op++ = b;
      state = kLiteral;
      break;
    }
  }
  // After a flush the cursor is back at the start, so this adds just the bytes not yet counted.
  rawCount_ += static_cast<std::uint32_t>(op - rawCursor_);
  rawCursor_ = op;
  return 1;
}

int TiffCodecPackBits::encodeRows(const unsigned char *data, std::uint32_t count, std::uint32_t sample) {
  // Without a row size the whole input is packed as one row. Otherwise no run or literal crosses a
  // row boundary, as TIFF requires.
  const std::uint32_t rowSize = rowSize_ == 0 ? count : rowSize_;
  while (count > 0) {
    const std::uint32_t n = count < rowSize ? count : rowSize;
    if (encodeRow(data, n, sample) < 0) return -1;
    data += n;
    count -= n;
  }
  return 1;
}

