/*
 * Stores and processes masks of one bit per pixel, with rows padded to whole bytes and the
 * leftmost pixel in the highest bit. A plane header keeps the size, the row stride and a pointer
 * to bits that lie either on the heap or right behind the header. Creation fixes the capacity, so
 * it must come first, and later reshapes stay within it. Byte masks, clipping and a four-bit truth
 * table are the shared base of the pixel operations, and failures come back as kDR status codes.
 * Spare bits past the width have no fixed value, so counts and searches must leave them out.
 */
#include "DRbitPlane.h"

#include "DRcontext.h"
#include "DRstatus.h"

#include <cstdlib>
#include <cstring>

namespace DRbitPlaneFile {

// Keeps column x and those to its right within the byte: x = 10 gives 0xFF >> 2 = 0x3F, columns 10
// to 15.
inline uint8_t firstMask(int32_t x) { return static_cast<uint8_t>(0xFFu >> (x & 7)); }
// Keeps column x and those to its left within the byte: x = 10 gives the low byte of 0xFF << 5,
// 0xE0, columns 8 to 10.
inline uint8_t lastMask(int32_t x) { return static_cast<uint8_t>(0xFFu << (7 - (x & 7))); }

inline bool sameSize(const DRbitPlane* a, const DRbitPlane* b) {
  return a->width == b->width && a->height == b->height;
}

// Includes the spare bits at the row ends.
inline int32_t allBytes(const DRbitPlane* p) { return p->height * p->bytesPerRow; }

// The code is a truth table with one bit per pair of inputs, so 3 (1 + 2) yields s, 12 (4 + 8)
// yields the inverse of s, and 6 (2 + 4) is exclusive or.
inline uint8_t combineByte(uint8_t s, uint8_t d, int32_t code) {
  uint8_t r = 0;
  if (code & 1) r |= s & d;
  if (code & 2) r |= s & ~d;
  if (code & 4) r |= ~s & d;
  if (code & 8) r |= ~s & ~d;
  return r;
}

// The same table for single bits: s = 1, d = 0 picks bit 2 * 0 + 1 = 1, the s & ~d case.
inline int combineBit(int s, int d, int32_t code) { return (code >> (2 * (1 - s) + (1 - d))) & 1; }

// Set pixels of columns x0..x1 of one row, spare bits never counted.
int32_t countRow(const uint8_t* row, int32_t x0, int32_t x1) {
  const int32_t b0 = x0 >> 3, b1 = x1 >> 3;
  // Within one byte both masks must apply at once; counting the two ends separately would count
  // shared pixels twice.
  if (b0 == b1) return __builtin_popcount(row[b0] & firstMask(x0) & lastMask(x1));
  int32_t n = __builtin_popcount(row[b0] & firstMask(x0)) + __builtin_popcount(row[b1] & lastMask(x1));
  for (int32_t b = b0 + 1; b < b1; ++b) n += __builtin_popcount(row[b]);
  return n;
}

// The clipping shared by the rectangle operations; values are written back
// only when the clipped rectangle is not empty.
int32_t clip(const DRbitPlane* destination, const DRbitPlane* source, int32_t& dx, int32_t& dy, int32_t& sx0,
             int32_t& sy0, int32_t& sx1, int32_t& sy1) {
  // Works on copies. For example, dx = -2 with source columns 0 to 9 and a destination 5 wide
  // first becomes dx = 0 from column 2, then ends at 5 + 2 - 0 - 1 = 6, so columns 2 to 6 land on
  // 0 to 4.
  int32_t cdx = dx, cdy = dy, csx0 = sx0, csy0 = sy0, csx1 = sx1, csy1 = sy1;
  // Cutting the source's left or top edge moves the destination by the same amount, and the
  // reverse below, so that pixels keep their pairing.
  if (csx0 < 0) { cdx -= csx0; csx0 = 0; }
  if (csy0 < 0) { cdy -= csy0; csy0 = 0; }
  if (cdx < 0) { csx0 -= cdx; cdx = 0; }
  if (cdy < 0) { csy0 -= cdy; cdy = 0; }
  // Operations that need no source pixels may pass null; then only the destination limits the far
  // edges.
  if (source) {
    if (csx1 > source->width - 1) csx1 = source->width - 1;
    if (csy1 > source->height - 1) csy1 = source->height - 1;
  }
  if (csx1 - csx0 >= destination->width - cdx) csx1 = destination->width + csx0 - cdx - 1;
  if (csy1 - csy0 >= destination->height - cdy) csy1 = destination->height + csy0 - cdy - 1;
  if (csx1 < csx0 || csy1 < csy0) return kDRoutside;
  dx = cdx; dy = cdy; sx0 = csx0; sy0 = csy0; sx1 = csx1; sy1 = csy1;
  return kDRok;
}

// Both corners are inclusive, and reversed corners are refused.
bool insideRect(const DRbitPlane* p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 < p->width && y1 < p->height;
}

// Inverts columns x0..x1 of a row in place through the byte masks.
void invertRow(uint8_t* row, int32_t x0, int32_t x1) {
  const int32_t b0 = x0 >> 3, b1 = x1 >> 3;
  // One combined mask is needed here: two separate exclusive ors on the same byte would flip the
  // shared pixels back.
  if (b0 == b1) {
    row[b0] ^= firstMask(x0) & lastMask(x1);
    return;
  }
  row[b0] ^= firstMask(x0);
  for (int32_t b = b0 + 1; b < b1; ++b) row[b] = static_cast<uint8_t>(~row[b]);
  row[b1] ^= lastMask(x1);
}

} // namespace DRbitPlaneFile

// With inlineBits the caller must have allocated the header plus height * bytesPerRow bytes in one
// block, because the bits are placed directly behind the header. Otherwise they come from malloc
// and DRplaneDestroy frees them; a failed allocation returns kDRbadArgument with the header
// untouched.
int32_t DRplaneCreate(DRbitPlane* plane, int32_t width, int32_t height, int32_t fill, int32_t inlineBits) {
  if (!plane) return kDRnoPlane;
  if (width <= 0 || height <= 0) return kDRsizeMismatch;
  // Rounds up to whole bytes: a width of 10 takes 2.
  const int32_t bytesPerRow = (width + 7) / 8;
  uint8_t* bits;
  if (inlineBits) {
    bits = reinterpret_cast<uint8_t*>(plane) + sizeof(DRbitPlane);
  } else {
    bits = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(height) * bytesPerRow));
    if (!bits) return kDRbadArgument;
  }
  plane->width = width;
  plane->height = height;
  plane->bytesPerRow = bytesPerRow;
  // The limit that DRplaneReshape checks; reshaping does not lower it, so a shrunken plane can
  // grow back.
  plane->capacity = height * bytesPerRow;
  plane->flags = inlineBits ? kDRplaneInline : 0;
  plane->reserved = 0;
  plane->bits = bits;
  std::memset(bits, fill ? 0xFF : 0x00, static_cast<size_t>(plane->capacity));
  return kDRok;
}

// Frees only heap bits and never the header. Clearing the pointer makes a second call harmless,
// since freeing null does nothing.
void DRplaneDestroy(DRbitPlane* plane) {
  if (plane && !(plane->flags & kDRplaneInline)) {
    std::free(plane->bits);
    plane->bits = nullptr;
  }
}

// Reuses the existing bits and overwrites the old pixels with the fill. A plane created as 80 by 2
// has 20 bytes, so 40 by 4 fits, while 81 by 2 needs 22 and is refused with the plane unchanged.
int32_t DRplaneReshape(DRbitPlane* plane, int32_t width, int32_t height, int32_t fill) {
  if (!plane) return kDRnoPlane;
  if (width <= 0 || height <= 0 || height * ((width + 7) / 8) > plane->capacity) return kDRsizeMismatch;
  plane->bytesPerRow = (width + 7) / 8;
  plane->width = width;
  plane->height = height;
  return DRplaneFill(plane, fill);
}

int32_t DRplaneFill(DRbitPlane* plane, int32_t value) {
  if (!plane) return kDRnoPlane;
  // Spare bits take the fill value too.
  std::memset(plane->bits, value ? 0xFF : 0x00, static_cast<size_t>(DRbitPlaneFile::allBytes(plane)));
  return kDRok;
}

int32_t DRplaneGetBit(const DRbitPlane* plane, int32_t x, int32_t y, int32_t* out) {
  if (!plane || !out) return kDRnoPlane;
  if (x < 0 || y < 0 || x >= plane->width || y >= plane->height) return kDRoutside;
  *out = DRplaneGetBitFast(plane, x, y);
  return kDRok;
}

// Any nonzero value sets the pixel; a position outside the plane is reported and nothing is
// written.
int32_t DRplaneSetBit(DRbitPlane* plane, int32_t x, int32_t y, int32_t value) {
  if (!plane) return kDRnoPlane;
  if (x < 0 || y < 0 || x >= plane->width || y >= plane->height) return kDRoutside;
  DRplaneSetBitFast(plane, x, y, value != 0);
  return kDRok;
}

// Takes inclusive corners and refuses a rectangle that leaves the plane instead of clipping it.
// Pixels beside the rectangle in its edge bytes are kept by the masks.
int32_t DRplaneFillRect(DRbitPlane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t value) {
  using namespace DRbitPlaneFile;
  if (!plane) return kDRnoPlane;
  if (!insideRect(plane, x0, y0, x1, y1)) return kDRoutside;
  const int32_t b0 = x0 >> 3, b1 = x1 >> 3;
  for (int32_t y = y0; y <= y1; ++y) {
    uint8_t* row = plane->bits + y * plane->bytesPerRow;
    auto apply = [&](int32_t b, uint8_t m) { row[b] = value ? (row[b] | m) : (row[b] & ~m); };
    // A span within one byte needs both masks together, or its neighbours would be overwritten.
    if (b0 == b1) {
      apply(b0, firstMask(x0) & lastMask(x1));
      continue;
    }
    apply(b0, firstMask(x0));
    if (b1 > b0 + 1) std::memset(row + b0 + 1, value ? 0xFF : 0x00, static_cast<size_t>(b1 - b0 - 1));
    apply(b1, lastMask(x1));
  }
  return kDRok;
}

int32_t DRplaneCopy(DRbitPlane* destination, const DRbitPlane* source) {
  // Copying onto itself ends here, as memcpy must not get overlapping blocks; two null pointers
  // fall through to the error below.
  if (destination == source && destination) return kDRok;
  if (!destination || !source) return kDRnoPlane;
  if (!DRbitPlaneFile::sameSize(destination, source)) return kDRsizeMismatch;
  std::memcpy(destination->bits, source->bits, static_cast<size_t>(DRbitPlaneFile::allBytes(source)));
  return kDRok;
}

// May run in place, since a byte depends only on the one at the same index. Spare bits are
// inverted as well.
int32_t DRplaneInvert(DRbitPlane* destination, const DRbitPlane* source) {
  if (!destination || !source) return kDRnoPlane;
  if (!DRbitPlaneFile::sameSize(destination, source)) return kDRsizeMismatch;
  const int32_t n = DRbitPlaneFile::allBytes(source);
  for (int32_t i = 0; i < n; ++i) destination->bits[i] = static_cast<uint8_t>(~source->bits[i]);
  return kDRok;
}

int32_t DRplaneCombine(DRbitPlane* destination, const DRbitPlane* s, const DRbitPlane* d, int32_t code) {
  using namespace DRbitPlaneFile;
  if (!destination || !s || !d) return kDRnoPlane;
  if (!sameSize(destination, s) || !sameSize(destination, d)) return kDRsizeMismatch;
  if (code < 0 || code > 15) return kDRunknownCode;
  const int32_t n = allBytes(destination);
  uint8_t* out = destination->bits;
  if (code == 5) return kDRok;
  if (code == 10) {
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(~out[i]);
    return kDRok;
  }
  // Both inputs are read at an index before it is written, so destination may also be one of them.
  for (int32_t i = 0; i < n; ++i) out[i] = combineByte(s->bits[i], d->bits[i], code);
  return kDRok;
}

// Combines a source rectangle, given by inclusive corners, with the destination area starting at
// dx, dy, using the truth table of combineByte. Parts outside either plane are clipped away, and
// kDRoutside means that nothing was left.
int32_t DRrectCombine(DRbitPlane* destination, int32_t dx, int32_t dy, const DRbitPlane* source, int32_t sx0,
                      int32_t sy0, int32_t sx1, int32_t sy1, int32_t code) {
  using namespace DRbitPlaneFile;
  // One plane cannot serve as both sides: the walk below could read pixels it has already
  // overwritten.
  if (destination == source) return kDRnoPlane;
  switch (code) {
    case 0:
    // Constant results need no source pixels, so the source may be null; if given, its size still
    // clips.
    case 15: {
      if (!destination) return kDRnoPlane;
      const int32_t status = clip(destination, source, dx, dy, sx0, sy0, sx1, sy1);
      if (status != kDRok) return status;
      return DRplaneFillRect(destination, dx, dy, dx + (sx1 - sx0), dy + (sy1 - sy0), code == 15);
    }
    // The result is the destination as it stands, so this returns before the pointers are checked.
    case 5:
      return kDRok;
    case 10:
    case 12: {
      // Code 10 inverts the destination and needs no source; code 12 writes the inverted source
      // and does.
      if (!destination || (code == 12 && !source)) return kDRnoPlane;
      const int32_t status = clip(destination, source, dx, dy, sx0, sy0, sx1, sy1);
      if (status != kDRok) return status;
      for (int32_t y = sy0; y <= sy1; ++y) {
        const int32_t ty = dy + y - sy0;
        if (code == 10) {
          invertRow(destination->bits + ty * destination->bytesPerRow, dx, dx + (sx1 - sx0));
          continue;
        }
        // Goes pixel by pixel because source and destination columns may sit at different bit
        // positions in their bytes.
        for (int32_t x = sx0; x <= sx1; ++x)
          DRplaneSetBitFast(destination, dx + x - sx0, ty, !DRplaneGetBitFast(source, x, y));
      }
      return kDRok;
    }
    default:
      break;
  }
  // Comes after the switch, whose cases are valid codes, so only the general path needs it.
  if (code < 0 || code > 15) return kDRunknownCode;
  if (!destination || !source) return kDRnoPlane;
  const int32_t status = clip(destination, source, dx, dy, sx0, sy0, sx1, sy1);
  if (status != kDRok) return status;
  // Walk both rows bit by bit, loading a byte of either side as its bit
  // index runs out, and store each destination byte as the walk leaves it.
  for (int32_t y = sy0; y <= sy1; ++y) {
    const uint8_t* srow = source->bits + y * source->bytesPerRow;
    uint8_t* drow = destination->bits + (dy + y - sy0) * destination->bytesPerRow;
    // Column 10 starts at byte 1, bit 7 - 2 = 5; the bit index then counts down as the walk moves
    // right.
    int32_t sb = sx0 >> 3, sbit = 7 - (sx0 & 7);
    int32_t db = dx >> 3, dbit = 7 - (dx & 7);
    uint8_t sbyte = srow[sb], dbyte = drow[db];
    for (int32_t x = sx0; x <= sx1; ++x) {
      const int s = (sbyte >> sbit) & 1;
      const int d = (dbyte >> dbit) & 1;
      const uint8_t m = static_cast<uint8_t>(1u << dbit);
      dbyte = combineBit(s, d, code) ? (dbyte | m) : (dbyte & ~m);
      // Without the test on sx1, a rectangle ending on a byte boundary would load a byte past its
      // end.
      if (--sbit < 0 && x < sx1) { sbyte = srow[++sb]; sbit = 7; }
      if (--dbit < 0 && x < sx1) { drow[db] = dbyte; dbyte = drow[++db]; dbit = 7; }
    }
    // Stores the last byte, often only partly walked; its other pixels keep the values loaded from
    // the row.
    drow[db] = dbyte;
  }
  return kDRok;
}

// Positive factors repeat pixels and negative ones reduce blocks, independently for each axis. The
// destination must already have the exact size: with fx = -3 a width of 10 needs 10 / 3 = 3, and
// source column 9 is not read.
int32_t DRplaneRescale(DRbitPlane* destination, const DRbitPlane* source, int32_t fx, int32_t fy) {
  if (!destination || !source || fx == 0 || fy == 0) return kDRnoPlane;
  const int32_t needW = fx < 0 ? source->width / -fx : source->width * fx;
  const int32_t needH = fy < 0 ? source->height / -fy : source->height * fy;
  if (destination->width != needW || destination->height != needH) return kDRsizeMismatch;
  // Source rows a destination row is made of: a block when reducing, else the
  // one row it replicates; the finished row is copied f - 1 times below.
  const int32_t blockW = fx < 0 ? -fx : 1, blockH = fy < 0 ? -fy : 1;
  const int32_t repW = fx > 0 ? fx : 1, repH = fy > 0 ? fy : 1;
  const int32_t rows = needH / repH;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t ty = r * repH;
    for (int32_t c = 0; c * repW < needW; ++c) {
      int v = 0;
      // A reduced pixel is set if any pixel of its block is, so the scan stops at the first one
      // found.
      for (int32_t by = 0; by < blockH && !v; ++by)
        for (int32_t bx = 0; bx < blockW && !v; ++bx)
          v = DRplaneGetBitFast(source, c * blockW + bx, r * blockH + by);
      for (int32_t k = 0; k < repW; ++k) DRplaneSetBitFast(destination, c * repW + k, ty, v);
    }
    // Repeats the finished row as whole bytes, which saves scanning the source again.
    for (int32_t k = 1; k < repH; ++k)
      std::memcpy(destination->bits + (ty + k) * destination->bytesPerRow,
                  destination->bits + ty * destination->bytesPerRow, static_cast<size_t>(destination->bytesPerRow));
  }
  return kDRok;
}

// Corners are inclusive and must lie inside the plane; the masks in countRow leave out neighbours
// and spare bits.
int32_t DRplaneCountRect(const DRbitPlane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* out) {
  using namespace DRbitPlaneFile;
  if (!plane || !out) return kDRnoPlane;
  if (!insideRect(plane, x0, y0, x1, y1)) return kDRoutside;
  int32_t n = 0;
  for (int32_t y = y0; y <= y1; ++y) n += countRow(plane->bits + y * plane->bytesPerRow, x0, x1);
  *out = n;
  return kDRok;
}

int32_t DRplaneCountClearRect(const DRbitPlane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                              int32_t* out) {
  int32_t set = 0;
  // Also checks the plane and the corners, so the area below is taken from a valid rectangle.
  const int32_t status = DRplaneCountRect(plane, x0, y0, x1, y1, &set);
  if (status != kDRok) return status;
  *out = (x1 - x0 + 1) * (y1 - y0 + 1) - set;
  return kDRok;
}

// Both arrays need plane->width entries. A fraction is the share of set pixels in its column, from
// 0 to 1: 3 set out of a height of 12 gives 0.25.
int32_t DRplaneColumnFractions(const DRbitPlane* plane, int32_t* counts, double* fractions) {
  if (!plane || !counts || !fractions) return kDRnoPlane;
  // Zeroed first because the counts build up row by row.
  for (int32_t x = 0; x < plane->width; ++x) counts[x] = 0;
  for (int32_t y = 0; y < plane->height; ++y)
    for (int32_t x = 0; x < plane->width; ++x) counts[x] += DRplaneGetBitFast(plane, x, y);
  for (int32_t x = 0; x < plane->width; ++x) fractions[x] = static_cast<double>(counts[x]) / plane->height;
  return kDRok;
}

// Both arrays need plane->height entries, one for each row, and the fraction is taken of the
// width.
int32_t DRplaneRowFractions(const DRbitPlane* plane, int32_t* counts, double* fractions) {
  if (!plane || !counts || !fractions) return kDRnoPlane;
  for (int32_t y = 0; y < plane->height; ++y) {
    counts[y] = DRbitPlaneFile::countRow(plane->bits + y * plane->bytesPerRow, 0, plane->width - 1);
    fractions[y] = static_cast<double>(counts[y]) / plane->width;
  }
  return kDRok;
}

// Fills a destination row with the source pixel at column x of the same row, so the heights must
// match while the widths may differ.
int32_t DRplaneSpreadColumn(DRbitPlane* destination, const DRbitPlane* source, int32_t x) {
  if (!destination || !source) return kDRnoPlane;
  if (destination->height != source->height) return kDRsizeMismatch;
  if (x < 0 || x >= source->width) return kDRoutside;
  for (int32_t y = 0; y < destination->height; ++y)
    std::memset(destination->bits + y * destination->bytesPerRow, DRplaneGetBitFast(source, x, y) ? 0xFF : 0x00,
                static_cast<size_t>(destination->bytesPerRow));
  return kDRok;
}

// Repeats one source row down the destination, so the widths must match while the heights may
// differ.
int32_t DRplaneSpreadRow(DRbitPlane* destination, const DRbitPlane* source, int32_t y) {
  if (!destination || !source) return kDRnoPlane;
  if (destination->width != source->width) return kDRsizeMismatch;
  if (y < 0 || y >= source->height) return kDRoutside;
  // memmove allows destination and source to be the same plane, where row y is copied onto itself.
  for (int32_t r = 0; r < destination->height; ++r)
    std::memmove(destination->bits + r * destination->bytesPerRow, source->bits + y * source->bytesPerRow,
                 static_cast<size_t>(destination->bytesPerRow));
  return kDRok;
}

// Writes column 0 only, from plane->height values; DRplaneSpreadColumn can then widen it. A value
// equal to the threshold sets the pixel, and a NaN clears it.
int32_t DRprofileThresholdColumn(DRbitPlane* plane, const double* values, double threshold) {
  if (!plane || !values) return kDRbadArgument;
  for (int32_t y = 0; y < plane->height; ++y) DRplaneSetBitFast(plane, 0, y, values[y] >= threshold);
  return kDRok;
}

// The counterpart for row 0, from plane->width values.
int32_t DRprofileThresholdRow(DRbitPlane* plane, const double* values, double threshold) {
  if (!plane || !values) return kDRbadArgument;
  for (int32_t x = 0; x < plane->width; ++x) DRplaneSetBitFast(plane, x, 0, values[x] >= threshold);
  return kDRok;
}

// Visits matching pixels row by row from the left. A nonzero result from the callback ends the
// walk and is returned unchanged, so it can be mistaken for a status code if the values overlap.
int32_t DRplaneForEach(const DRbitPlane* plane, int32_t value, DRpixelCallback callback, void* user) {
  if (!plane || !callback) return kDRnoPlane;
  const uint8_t skip = value ? 0x00 : 0xFF;
  const int want = value != 0;
  for (int32_t y = 0; y < plane->height; ++y) {
    const uint8_t* row = plane->bits + y * plane->bytesPerRow;
    for (int32_t b = 0; b < plane->bytesPerRow; ++b) {
      // A byte with no matching bit is passed over whole.
      if (row[b] == skip) continue;
      // Stops at the width, so spare bits never reach the callback: at width 10, byte 1 covers
      // columns 8 and 9 only.
      const int32_t end = b * 8 + 8 < plane->width ? b * 8 + 8 : plane->width;
      for (int32_t x = b * 8; x < end; ++x) {
        if (((row[b] >> (7 - (x & 7))) & 1) != want) continue;
        const int32_t r = callback(user, x, y);
        if (r != 0) return r;
      }
    }
  }
  return kDRok;
}

// Searches row by row from the given position, which is itself included, so a caller must step
// past a hit to continue. No match gives -1, -1 with kDRok, whereas a start beyond the right or
// bottom edge gives kDRoutside.
int32_t DRplaneFindNext(const DRbitPlane* plane, int32_t value, int32_t* x, int32_t* y) {
  if (!plane || !x || !y) return kDRnoPlane;
  const int want = value != 0;
  int32_t sx = *x < 0 ? 0 : *x, sy = *y < 0 ? 0 : *y;
  if (sx >= plane->width || sy >= plane->height) return kDRoutside;
  const uint8_t skip = want ? 0x00 : 0xFF;
  // Only the first row starts at the given column; later ones start at 0.
  for (int32_t yy = sy; yy < plane->height; ++yy, sx = 0) {
    const uint8_t* row = plane->bits + yy * plane->bytesPerRow;
    for (int32_t xx = sx; xx < plane->width; ++xx) {
      // Skipping is allowed only at a byte's first column. From 8, adding 7 and the loop's own
      // step leads to 16.
      if ((xx & 7) == 0 && row[xx >> 3] == skip) {
        xx += 7;
        continue;
      }
      if (((row[xx >> 3] >> (7 - (xx & 7))) & 1) == want) {
        *x = xx;
        *y = yy;
        return kDRok;
      }
    }
  }
  *x = -1;
  *y = -1;
  return kDRok;
}

// Starts at column 0 of row *y and ignores the incoming *x. A start below the last row counts as
// nothing found, with -1, -1 and kDRok, unlike in DRplaneFindNext.
int32_t DRplaneFirstSet(const DRbitPlane* plane, int32_t* x, int32_t* y) {
  if (!plane || !x || !y) return kDRnoPlane;
  int32_t startX = 0, startY = *y < 0 ? 0 : *y;
  if (startY >= plane->height) {
    *x = *y = -1;
    return kDRok;
  }
  const int32_t status = DRplaneFindNext(plane, 1, &startX, &startY);
  *x = startX;
  *y = startY;
  return status;
}

int32_t DRplaneIsUniform(const DRbitPlane* plane, int32_t value, int32_t* out) {
  if (!plane || !out) return kDRnoPlane;
  int32_t x = 0, y = 0;
  // Looks for one pixel of the opposite value; x stays negative only if there is none.
  DRplaneFindNext(plane, value ? 0 : 1, &x, &y);
  *out = x < 0 ? 1 : 0;
  return kDRok;
}

// Keeps the source pixels inside the rectangle and gives the rest of the destination the outside
// value. Source and destination may be the same plane.
int32_t DRplaneKeepRect(DRbitPlane* destination, const DRbitPlane* source, int32_t x0, int32_t y0, int32_t x1,
                        int32_t y1, int32_t outsideValue) {
  if (!destination || !source) return kDRnoPlane;
  if (!DRbitPlaneFile::sameSize(destination, source)) return kDRsizeMismatch;
  if (!DRbitPlaneFile::insideRect(source, x0, y0, x1, y1)) return kDRoutside;
  // In place the pixels are already there, and DRrectCombine would refuse equal planes.
  if (destination != source) {
    // Code 3 is a plain copy of the source.
    const int32_t status = DRrectCombine(destination, x0, y0, source, x0, y0, x1, y1, 3);
    if (status != kDRok) return status;
  }
  const int32_t w = destination->width, h = destination->height;
  // The side bands run the full height and the other two span only x0 to x1, so the four do not
  // overlap. The guards skip bands of no width or height, which DRplaneFillRect would refuse.
  if (x0 > 0) DRplaneFillRect(destination, 0, 0, x0 - 1, h - 1, outsideValue);
  if (y0 > 0) DRplaneFillRect(destination, x0, 0, x1, y0 - 1, outsideValue);
  if (x1 < w - 1) DRplaneFillRect(destination, x1 + 1, 0, w - 1, h - 1, outsideValue);
  if (y1 < h - 1) DRplaneFillRect(destination, x0, y1 + 1, x1, h - 1, outsideValue);
  return kDRok;
}

namespace DRbitPlaneFile {
// Applies op to the inclusive range of buffers and stops at the first failure, leaving earlier
// planes already changed. An empty range, with first above last, succeeds. A null buffer is handed
// on, and the plane functions used below answer it with kDRnoPlane.
template <typename Op>
int32_t overArray(DRbufferTable* table, int32_t first, int32_t last, Op op) {
  if (!table) return kDRnoPlane;
  for (int32_t i = first; i <= last; ++i) {
    if (i < 0 || i >= kDRmaxBuffers) return kDRoutside;
    const int32_t status = op(static_cast<DRbitPlane*>(table->buffers[i]));
    if (status != kDRok) return status;
  }
  return kDRok;
}
} // namespace DRbitPlaneFile

// Creates the planes cleared, with their bits inline, so a buffer must already have room for the
// header and a bitmap of the work size.
int32_t DRplaneArrayCreate(DRbufferTable* table, int32_t first, int32_t last) {
  return DRbitPlaneFile::overArray(table, first, last, [&](DRbitPlane* p) {
    return DRplaneCreate(p, table->workWidth, table->workHeight, 0, 1);
  });
}

// Adapts existing planes to the current work size and clears them; a plane whose capacity is too
// small ends the run with kDRsizeMismatch.
int32_t DRplaneArrayReshape(DRbufferTable* table, int32_t first, int32_t last) {
  return DRbitPlaneFile::overArray(table, first, last, [&](DRbitPlane* p) {
    return DRplaneReshape(p, table->workWidth, table->workHeight, 0);
  });
}

// Clears at each plane's own size, without looking at the work size.
int32_t DRplaneArrayClear(DRbufferTable* table, int32_t first, int32_t last) {
  return DRbitPlaneFile::overArray(table, first, last, [](DRbitPlane* p) { return DRplaneFill(p, 0); });
}
