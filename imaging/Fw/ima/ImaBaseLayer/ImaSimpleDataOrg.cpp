/*
 * Describes where each sample of a buffer lies through a pixel stride, a line stride and one
 * offset per band. One constructor computes these from the extents, type and layout, another takes
 * them as given. The pairwise band differences and the byte size are derived last, because they
 * need the finished offsets and strides. The simpleWith methods return this same object when
 * nothing changes and otherwise lay out a new one through derived.
 */
#include "ImaSimpleDataOrg.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

#include "ImaError.h"

namespace ima_simple_data_org {

// Sizes, strides and offsets are 32-bit in every buffer that uses the
// organisation; they are worked out in 64 bits and refused when they do
// not fit, rather than wrapping into an undersized buffer.
std::int32_t fit(std::int64_t value, const char *what) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw ImaError(9, std::string("The ") + what + " of this ImaSimpleDataOrg does not fit in 32 bits",
                   "ImaSimpleDataOrg", __LINE__);
  return static_cast<std::int32_t>(value);
}

void requireBands(std::int64_t bands) {
  if (bands < 1)
    throw ImaError(9, "This ImaSimpleDataOrg constructor is called with no bands", "ImaSimpleDataOrg", __LINE__);
}

}  // namespace ima_simple_data_org

using ima_simple_data_org::fit;

ImaSimpleDataOrg::ImaSimpleDataOrg(std::int32_t width_, std::int32_t height_, const ImaDataType &type,
                                   std::int32_t bands, ImaLayout layout_)
    : ImaDataOrg(width_, height_, type, bands), layout(layout_) {
  // The unsigned cast makes a negative value fail this test as well.
  if (static_cast<std::uint32_t>(layout_) > Explicit)
    throw ImaError(9, "This ImaSimpleDataOrg constructor is called with an unknown ImaLayout option",
                   "ImaSimpleDataOrg", __LINE__);
  ima_simple_data_org::requireBands(bands);
  const std::int64_t size = type.getSize(), w = width_, h = height_;
  std::int64_t pixel = size, line = size * w, bandStep = size * w * h;
  switch (layout_) {
    case LineInterleaved: line = size * bands * w, bandStep = size * w; break;
    case BandInterleaved: break;
    // Explicit passes the check above and lands here too: it gets packed pixel-interleaved strides
    // but keeps Explicit as its layout.
    default: pixel = size * bands, line = w * pixel, bandStep = size; break;
  }
  pixelStride = fit(pixel, "pixel stride");
  lineStride = fit(line, "line stride");
  for (std::int64_t i = 0; i < bands; ++i) bandOffsets.push_back(fit(i * bandStep, "band offset"));
  computeDerivedFields();
}

ImaSimpleDataOrg::ImaSimpleDataOrg(std::int32_t width_, std::int32_t height_, const ImaDataType &type,
                                   const std::vector<std::int32_t> &bandOffsets_, std::int32_t pixelStride_,
                                   std::int32_t lineStride_)
    : ImaDataOrg(width_, height_, type, static_cast<std::int32_t>(bandOffsets_.size())), layout(Explicit),
      pixelStride(pixelStride_), lineStride(lineStride_), bandOffsets(bandOffsets_) {
  ima_simple_data_org::requireBands(static_cast<std::int64_t>(bandOffsets_.size()));
  computeDerivedFields();
}

ImaSimpleDataOrg::ImaSimpleDataOrg(const ImaSimpleDataOrg &other)
    : ImaDataOrg(other), layout(other.layout), pixelStride(other.pixelStride), lineStride(other.lineStride),
      bandOffsets(other.bandOffsets) {
  computeDerivedFields();
}

// Selected bands stay where they lie in the source's buffer, so strides and byte size are taken
// over: picking band 0 of three 5000-byte planes still describes 15000 bytes. The band numbers
// index the source's offsets directly and must lie within its bands.
ImaSimpleDataOrg::ImaSimpleDataOrg(const ImaSimpleDataOrg &source, std::int32_t count,
                                   const std::int32_t *bandNumbers, Selection)
    : ImaDataOrg(source, count, bandNumbers), layout(Explicit), pixelStride(source.pixelStride),
      lineStride(source.lineStride), sizeInBytes(source.sizeInBytes) {
  for (std::int32_t i = 0; i < count; ++i)
    bandOffsets.push_back(source.bandOffsets[static_cast<std::size_t>(bandNumbers[i])]);
  fillDifferences();
}

ImaSimpleDataOrg::~ImaSimpleDataOrg() = default;

// Builds an n x n table in which entry from * n + to holds the offset of band to minus that of
// band from. Offsets 0, 100 and 200 give -100, 0, 100 as row 1. Two offsets that fit in 32 bits
// can still differ by more, hence the fit.
void ImaSimpleDataOrg::fillDifferences() {
  bandOffsetDiffs.clear();
  for (const std::int32_t from : bandOffsets)
    for (const std::int32_t to : bandOffsets)
      bandOffsetDiffs.push_back(fit(static_cast<std::int64_t>(to) - from, "band offset difference"));
}

void ImaSimpleDataOrg::computeDerivedFields() {
  fillDifferences();
  // The largest offset is taken unsigned, as buffers always have: a
  // negative offset makes the size too large to be accepted.
  std::int64_t size = 0;
  for (const std::int32_t offset : bandOffsets) size = std::max<std::int64_t>(size, static_cast<std::uint32_t>(offset));
  // The size reaches to the end of the furthest sample. For 100 x 50 pixels of three interleaved
  // one-byte bands that is 2 + 1 + 300 * 49 + 3 * 99 = 15000. A stride of zero or less adds
  // nothing.
  size += elementType().getSize();
  if (lineStride > 0) size += static_cast<std::int64_t>(lineStride) * (height - 1);
  if (pixelStride > 0) size += static_cast<std::int64_t>(pixelStride) * (width - 1);
  sizeInBytes = fit(size, "byte size");
}

ImaDataOrg *ImaSimpleDataOrg::clone() const { return new ImaSimpleDataOrg(*this); }

// Layout and origin are not compared, so an Explicit organisation can equal a packed one with the
// same strides and offsets. With sizeOnly, different types of the same byte size also match.
bool ImaSimpleDataOrg::equals(const ImaDataOrg &other, bool sizeOnly) const {
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(&other);
  if (simple == nullptr) return false;
  const ImaDataType mine = elementType(), theirs = simple->elementType();
  if (mine != theirs && !(sizeOnly && mine.getSize() == theirs.getSize())) return false;
  return width == simple->width && height == simple->height && numBands == simple->numBands &&
         pixelStride == simple->pixelStride && lineStride == simple->lineStride && bandOffsets == simple->bandOffsets;
}

bool ImaSimpleDataOrg::isCompatible(const ImaDataOrg &other) const {
  return other.numBands == numBands && !other.bandTypes.empty() && other.bandTypes.front() == elementType();
}

// With one or two bands there is no second step to compare, so the result is true.
bool ImaSimpleDataOrg::hasUniformBandOffsets() const {
  for (std::int32_t i = 2; i < numBands; ++i)
    if (bandOffsetDifference(i - 1, i) != bandStep()) return false;
  return true;
}

// Each flag waives one requirement: 0x20 the pixel-interleaved layout, 0x40 the band-interleaved
// one, 0x01 lines without padding, 0x08 evenly spaced bands, 0x02 an even and positive band step.
// A layout cannot be both kinds, so a true result needs at least one of 0x20 and 0x40; uneven
// bands need both 0x08 and 0x02.
bool ImaSimpleDataOrg::isSimple(std::uint32_t flags) const {
  const std::int64_t step = bandStep();
  bool uniform = true;
  for (std::int32_t i = 0; i < numBands; ++i)
    if (bandOffsets[static_cast<std::size_t>(i)] != bandOffsets.front() + i * step) uniform = false;
  const bool packedLines = static_cast<std::int64_t>(pixelStride) * width == lineStride;
  return (layout == PixelInterleaved || (flags & 0x20) != 0) && (layout == BandInterleaved || (flags & 0x40) != 0) &&
         (packedLines || (flags & 0x01) != 0) && (uniform || (flags & 0x08) != 0) &&
         ((step > 0 && uniform) || (flags & 0x02) != 0);
}

ImaDataOrg *ImaSimpleDataOrg::selectBands(std::int32_t count, const std::int32_t *bandNumbers) const {
  return new ImaSimpleDataOrg(*this, count, bandNumbers, Selection{});
}

void ImaSimpleDataOrg::print(std::ostream &stream) const {
  stream << "SimpleDataOrg[" << width << 'x' << height << '(' << originX << ',' << originY << ')';
  if (uniformType) {
    stream << elementType().name() << ',';
  } else {
    for (const ImaDataType &type : bandTypes) stream << type.name() << ',';
  }
  stream << "p=" << pixelStride << ",l=" << lineStride << ',' << static_cast<std::int32_t>(layout) << ':';
  // Shown unsigned, the way computeDerivedFields reads them: -1 appears as 4294967295.
  for (const std::int32_t offset : bandOffsets) stream << static_cast<std::uint32_t>(offset) << ',';
  stream << ']';
}

// Only the origin is carried over from this object. Strides and offsets are laid out afresh, so
// line padding or a custom band order is lost.
ConstDroskSmartPtr<ImaSimpleDataOrg> ImaSimpleDataOrg::derived(std::int32_t newWidth, std::int32_t newHeight,
                                                               const ImaDataType &type, std::int32_t bands,
                                                               ImaLayout newLayout) const {
  auto *made = new ImaSimpleDataOrg(newWidth, newHeight, type, bands, newLayout);
  made->originX = originX;
  made->originY = originY;
  return ConstDroskSmartPtr<ImaSimpleDataOrg>(made);
}

ConstDroskSmartPtr<ImaSimpleDataOrg> ImaSimpleDataOrg::simpleWithBands(std::int32_t n) const {
  if (n == numBands) return ConstDroskSmartPtr<ImaSimpleDataOrg>(this);
  return derived(width, height, elementType(), n, layout);
}

ConstDroskSmartPtr<ImaSimpleDataOrg> ImaSimpleDataOrg::simpleWithSize(std::int32_t newWidth,
                                                                      std::int32_t newHeight) const {
  if (newWidth == width && newHeight == height) return ConstDroskSmartPtr<ImaSimpleDataOrg>(this);
  return derived(newWidth, newHeight, elementType(), numBands, layout);
}

ConstDroskSmartPtr<ImaSimpleDataOrg> ImaSimpleDataOrg::simpleWithDataType(const ImaDataType &type) const {
  if (type == elementType()) return ConstDroskSmartPtr<ImaSimpleDataOrg>(this);
  return derived(width, height, type, numBands, layout);
}

// Asking for the present layout keeps the strides and offsets as they are, padded or not; asking
// for another one repacks them.
ConstDroskSmartPtr<ImaSimpleDataOrg> ImaSimpleDataOrg::simpleWithLayout(ImaLayout newLayout) const {
  if (newLayout == layout) return ConstDroskSmartPtr<ImaSimpleDataOrg>(this);
  return derived(width, height, elementType(), numBands, newLayout);
}
