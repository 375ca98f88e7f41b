/*
 * Packs a yes/no mark per pixel into rows of whole bytes and declares the operations that build,
 * combine, count and search such planes. A plane is a small record whose bits pointer leads to the
 * rows, and the two inline accessors reach single pixels through bytesPerRow. A plane has to be
 * created before its pixels are touched. The functions return an int32_t and hand results back
 * through pointer parameters, while the inline accessors report no errors.
 */
#ifndef KORVEL_DR_BIT_PLANE_H
#define KORVEL_DR_BIT_PLANE_H

// One bit per pixel of the defect engine's working region, most significant
// bit leftmost. Bits of a row's last byte beyond the width are spare: whole
// byte operations write them, pixel-wise operations never look at them.

#include <cstddef>
#include <cstdint>

struct DRbufferTable;

// Plain assignment copies the bits pointer and not the pixels, so both records would then share
// one bitmap.
struct DRbitPlane {
  int32_t width;
  int32_t height;
  // Distance in bytes from one row to the next; both inline accessors multiply y by it.
  int32_t bytesPerRow;
  int32_t capacity;
  uint32_t flags;
  uint32_t reserved;
  uint8_t* bits;
};

#if defined(__i386__)
// Six 4-byte fields and a 4-byte pointer give 28; a new or widened field breaks this layout.
static_assert(sizeof(DRbitPlane) == 28, "plane header of the 32-bit engine");
#endif

// The bits lie in the same block directly behind the record.
constexpr uint32_t kDRplaneInline = 0x10000;

// Bytes a buffer needs for an inline plane of the given size.
inline int32_t DRplaneBufferSize(int32_t width, int32_t height) {
  // Rows round up to whole bytes: a 10 by 4 plane takes 2 bytes per row, so 8 bytes of bits plus
  // the record, 36 in a 32-bit build.
  return height * ((width + 7) / 8) + static_cast<int32_t>(sizeof(DRbitPlane));
}

// No bounds are checked, so x and y must lie inside the plane. For x = 10 the byte is 1 and the
// shift is 7 - 2 = 5, which picks mask 0x20.
inline int DRplaneGetBitFast(const DRbitPlane* p, int32_t x, int32_t y) {
  return (p->bits[y * p->bytesPerRow + (x >> 3)] >> (7 - (x & 7))) & 1;
}
// Any nonzero value sets the bit and zero clears it; the other seven bits of the byte keep their
// state. The caller must keep x and y in range here too.
inline void DRplaneSetBitFast(DRbitPlane* p, int32_t x, int32_t y, int value) {
  uint8_t& b = p->bits[y * p->bytesPerRow + (x >> 3)];
  const uint8_t m = static_cast<uint8_t>(0x80u >> (x & 7));
  b = value ? static_cast<uint8_t>(b | m) : static_cast<uint8_t>(b & ~m);
}

int32_t DRplaneCreate(DRbitPlane* plane, int32_t width, int32_t height, int32_t fill, int32_t inlineBits);
// Frees bits that the create call allocated separately (not inline ones).
void DRplaneDestroy(DRbitPlane* plane);
int32_t DRplaneReshape(DRbitPlane* plane, int32_t width, int32_t height, int32_t fill);
int32_t DRplaneFill(DRbitPlane* plane, int32_t value);
int32_t DRplaneGetBit(const DRbitPlane* plane, int32_t x, int32_t y, int32_t* out);
int32_t DRplaneSetBit(DRbitPlane* plane, int32_t x, int32_t y, int32_t value);
int32_t DRplaneFillRect(DRbitPlane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t value);
int32_t DRplaneCopy(DRbitPlane* destination, const DRbitPlane* source);
int32_t DRplaneInvert(DRbitPlane* destination, const DRbitPlane* source);
int32_t DRplaneCombine(DRbitPlane* destination, const DRbitPlane* s, const DRbitPlane* d, int32_t code);
int32_t DRrectCombine(DRbitPlane* destination, int32_t dx, int32_t dy, const DRbitPlane* source, int32_t sx0,
                      int32_t sy0, int32_t sx1, int32_t sy1, int32_t code);
int32_t DRplaneRescale(DRbitPlane* destination, const DRbitPlane* source, int32_t fx, int32_t fy);

int32_t DRplaneCountRect(const DRbitPlane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* out);
int32_t DRplaneCountClearRect(const DRbitPlane* plane, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                              int32_t* out);
int32_t DRplaneColumnFractions(const DRbitPlane* plane, int32_t* counts, double* fractions);
int32_t DRplaneRowFractions(const DRbitPlane* plane, int32_t* counts, double* fractions);
int32_t DRplaneSpreadColumn(DRbitPlane* destination, const DRbitPlane* source, int32_t x);
int32_t DRplaneSpreadRow(DRbitPlane* destination, const DRbitPlane* source, int32_t y);
int32_t DRprofileThresholdColumn(DRbitPlane* plane, const double* values, double threshold);
int32_t DRprofileThresholdRow(DRbitPlane* plane, const double* values, double threshold);

using DRpixelCallback = int32_t (*)(void* user, int32_t x, int32_t y);
int32_t DRplaneForEach(const DRbitPlane* plane, int32_t value, DRpixelCallback callback, void* user);
int32_t DRplaneFindNext(const DRbitPlane* plane, int32_t value, int32_t* x, int32_t* y);
int32_t DRplaneFirstSet(const DRbitPlane* plane, int32_t* x, int32_t* y);
int32_t DRplaneIsUniform(const DRbitPlane* plane, int32_t value, int32_t* out);
int32_t DRplaneKeepRect(DRbitPlane* destination, const DRbitPlane* source, int32_t x0, int32_t y0, int32_t x1,
                        int32_t y1, int32_t outsideValue);

// Both ends are inclusive as the blemish front end uses it: 2 and 4 stand for buffers 2, 3 and 4.
int32_t DRplaneArrayCreate(DRbufferTable* table, int32_t first, int32_t last);
int32_t DRplaneArrayReshape(DRbufferTable* table, int32_t first, int32_t last);
int32_t DRplaneArrayClear(DRbufferTable* table, int32_t first, int32_t last);

#endif
