/*
 * Copies the overlap of two rect buffers by reducing it to start addresses, byte strides and
 * extents. The copy method clips the region, picks a converter for the two element types and fills
 * a Copy. When the types match and the region is large enough, block moves are tried first; they
 * decline before writing anything, so the element path can still do the whole job. That path
 * treats pixels, lines and bands as interchangeable axes and converts sample by sample.
 */
#include "ImaRectBufferCopier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "ImaError.h"

namespace ima_rect_buffer_copier {

// Blocks below this many bytes are not worth a block move.
constexpr std::int64_t kSmallestBlock = 64;

// One direction of the copy. Pixels, lines and bands all take this form, so they can be sorted,
// fused and reversed alike.
struct Axis {
  std::int64_t extent, source, destination;  // strides in bytes
};

[[noreturn]] void refuse(std::uint32_t code, const std::string &text) {
  throw ImaError(code, text, "ImaRectBufferCopier", __LINE__);
}

// A real value toward zero as a signed 64-bit integer; NaN and values
// outside that range give the smallest one, whose low bits are all 0. The
// plain cast would be undefined there.
std::int64_t truncated(double v) {
  // The test is negated so that NaN, which fails both comparisons, ends up here too. The upper
  // bound is excluded because 2^63 is one past the largest signed 64-bit value.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

template <class T>
T load(const std::uint8_t *p) {
  // Strides and offsets are plain byte counts, so a sample may sit at an address not aligned for
  // T; memcpy can still read it.
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void store(std::uint8_t *p, T value) {
  std::memcpy(p, &value, sizeof value);
}

// One sample of type S read and written as type D.
template <class S, class D>
void convert(const std::uint8_t *s, std::uint8_t *d) {
  const S value = load<S>(s);
  if constexpr (std::is_same_v<D, float>) {
    if constexpr (std::is_same_v<S, std::uint32_t>) {
      store(d, static_cast<float>(static_cast<double>(value)));  // exact, then one rounding
    } else {
      store(d, static_cast<float>(value));
    }
  } else if constexpr (std::is_same_v<D, double>) {
    store(d, static_cast<double>(value));
  } else {
    // Integer destinations keep the low bits of the integer value.
    std::int64_t whole;
    if constexpr (std::is_floating_point_v<S>) {
      whole = truncated(static_cast<double>(value));
    } else {
      whole = static_cast<std::int64_t>(value);
    }
    using Unsigned = std::make_unsigned_t<D>;
    // The unsigned steps make the narrowing wrap: a float 300.7 becomes 300 and is stored in an
    // unsigned byte as 44, and -1 is stored as 255.
    store(d, static_cast<D>(static_cast<Unsigned>(static_cast<std::uint64_t>(whole))));
  }
}

template <std::size_t Size>
void same(const std::uint8_t *s, std::uint8_t *d) {
  std::memcpy(d, s, Size);
}

using Converter = void (*)(const std::uint8_t *, std::uint8_t *);

template <class S>
Converter toDestination(std::int32_t code) {
  switch (code) {
    case ImaDataType::UnsignedChar: return &convert<S, std::uint8_t>;
    case ImaDataType::Short: return &convert<S, std::int16_t>;
    case ImaDataType::Long: return &convert<S, std::int32_t>;
    case ImaDataType::Float: return &convert<S, float>;
    case ImaDataType::Double: return &convert<S, double>;
    case ImaDataType::UnsignedShort: return &convert<S, std::uint16_t>;
    case ImaDataType::Char: return &convert<S, std::int8_t>;
    case ImaDataType::UnsignedLong: return &convert<S, std::uint32_t>;
    default: return nullptr;
  }
}

Converter converterFor(const ImaDataType &source, const ImaDataType &destination) {
  // Equal types are matched by size alone and copied bit for bit. This comes before the checks for
  // Mixed and Error, which therefore see only differing pairs.
  if (source == destination) {
    switch (source.getSize()) {
      case 1: return &same<1>;
      case 2: return &same<2>;
      case 4: return &same<4>;
      case 8: return &same<8>;
      default: refuse(13, "src and dest data orgs in copy had a precision type whose size is not supported");
    }
  }
  const std::int32_t from = source.code(), to = destination.code();
  if (from == ImaDataType::Mixed || from == ImaDataType::Error)
    refuse(13, "source data org in copy had a precision type which was not a recognized ImaDataType: " +
                   std::to_string(from) + " (destination type = " + std::to_string(to) + ")");
  if (to == ImaDataType::Error)
    refuse(13, "destination data org in copy had precision type defined as ImaDataType::Error");
  if (to == ImaDataType::Mixed)
    refuse(13, "destination data org in copy had a precision type which was not a recognized ImaDataType");
  switch (from) {
    case ImaDataType::UnsignedChar: return toDestination<std::uint8_t>(to);
    case ImaDataType::Short: return toDestination<std::int16_t>(to);
    case ImaDataType::Long: return toDestination<std::int32_t>(to);
    case ImaDataType::Float: return toDestination<float>(to);
    case ImaDataType::Double: return toDestination<double>(to);
    case ImaDataType::UnsignedShort: return toDestination<std::uint16_t>(to);
    case ImaDataType::Char: return toDestination<std::int8_t>(to);
    default: return toDestination<std::uint32_t>(to);
  }
}

// One pass over three axes: extents of 1 outermost, the others by source
// stride with the smallest innermost; loops whose runs join are fused.
void elementPass(Axis axes[3], const std::uint8_t *s, std::uint8_t *d, Converter convertOne) {
  std::stable_sort(axes, axes + 3, [](const Axis &a, const Axis &b) {
    // An axis of extent 1 is never stepped, so its stride must not decide the order or stand
    // between two axes that could be fused.
    if ((a.extent == 1) != (b.extent == 1)) return b.extent == 1;  // extent 1 goes last (outermost)
    return std::llabs(a.source) < std::llabs(b.source);
  });
  // Two loops join when a full inner run ends where the next outer step begins, in both buffers.
  // For 10 x 5 pixels of three packed bytes the axes are 3 steps of 1, 10 of 3 and 5 of 30; the
  // first two become 30 of 1, then all become 150 of 1. A used-up axis is left as a single step.
  for (int i = 0; i < 2; ++i) {
    Axis &inner = axes[i], &outer = axes[i + 1];
    if (inner.extent * inner.source == outer.source && inner.extent * inner.destination == outer.destination) {
      outer = {inner.extent * outer.extent, inner.source, inner.destination};
      inner = {1, 0, 0};
    }
  }
  for (std::int64_t k = 0; k < axes[2].extent; ++k) {
    const std::uint8_t *s2 = s + k * axes[2].source;
    std::uint8_t *d2 = d + k * axes[2].destination;
    for (std::int64_t j = 0; j < axes[1].extent; ++j) {
      const std::uint8_t *s1 = s2 + j * axes[1].source;
      std::uint8_t *d1 = d2 + j * axes[1].destination;
      for (std::int64_t i = 0; i < axes[0].extent; ++i) convertOne(s1 + i * axes[0].source, d1 + i * axes[0].destination);
    }
  }
}

struct Copy {
  const ImaSimpleDataOrg &sourceOrg, &destinationOrg;
  const std::uint8_t *source;  // start addresses: the region's first pixel, band 0
  std::uint8_t *destination;
  std::int64_t width, height, bands;

  std::int64_t sourceBand(std::int64_t b) const { return sourceOrg.bandOffsetDifference(0, static_cast<std::int32_t>(b)); }
  std::int64_t destinationBand(std::int64_t b) const {
    return destinationOrg.bandOffsetDifference(0, static_cast<std::int32_t>(b));
  }

  void elements(Converter convertOne) const {
    const bool even = sourceOrg.hasEvenBandSpacing() && destinationOrg.hasEvenBandSpacing();
    // Uneven offsets cannot be expressed as one band stride, so each band gets its own pass with a
    // third axis of one step.
    if (bands > 1 && !even) {
      for (std::int64_t b = bands - 1; b >= 0; --b) {
        Axis axes[3] = {{width, sourceOrg.pixelStride, destinationOrg.pixelStride},
                        {height, sourceOrg.lineStride, destinationOrg.lineStride},
                        {1, 0, 0}};
        elementPass(axes, source + sourceBand(b), destination + destinationBand(b), convertOne);
      }
      return;
    }
    Axis axes[3] = {{width, sourceOrg.pixelStride, destinationOrg.pixelStride},
                    {height, sourceOrg.lineStride, destinationOrg.lineStride},
                    {bands, bands > 1 ? sourceBand(1) : 0, bands > 1 ? destinationBand(1) : 0}};
    elementPass(axes, source, destination, convertOne);
  }

  // `lines` runs of `run` bytes, `step` apart in each buffer, for every band
  // (bands n - 1 down to 0) at its own offsets; or all bands at once when
  // `allBands`.
  void moveBlocks(const std::uint8_t *s, std::uint8_t *d, std::int64_t run, std::int64_t lines, const Axis &across,
                  bool allBands) const {
    // With allBands the runs already hold the samples of every band, so the body runs once and
    // adds no band offset.
    for (std::int64_t b = allBands ? 0 : bands - 1; b >= 0; --b) {
      const std::uint8_t *sb = allBands ? s : s + sourceBand(b);
      std::uint8_t *db = allBands ? d : d + destinationBand(b);
      for (std::int64_t k = 0; k < lines; ++k)
        std::memmove(db + k * across.destination, sb + k * across.source, static_cast<std::size_t>(run));
    }
  }

  // Whether the block moves could take the copy; false leaves it to the
  // element path.
  bool blocks(std::int64_t e) const {
    const std::uint8_t *s = source;
    std::uint8_t *d = destination;
    Axis pixels{width, sourceOrg.pixelStride, destinationOrg.pixelStride};
    Axis lines{height, sourceOrg.lineStride, destinationOrg.lineStride};
    // Turns an axis with a negative source stride around. The destination turns with it so that
    // samples stay paired: 10 lines of stride -100 in both buffers move s and d by -900 and then
    // step by 100.
    auto reverse = [&s, &d](Axis &axis) {
      if (axis.source >= 0) return;
      s += (axis.extent - 1) * axis.source;
      d += (axis.extent - 1) * axis.destination;
      axis.source = -axis.source;
      axis.destination = -axis.destination;
    };
    reverse(pixels);
    reverse(lines);
    auto both = [](const Axis &axis, std::int64_t value) {
      return axis.source == value && axis.destination == value;
    };
    // A run along `inner` of `unit`-byte elements, then `outer` as one block
    // or run by run.
    auto along = [&](const Axis &inner, const Axis &outer, std::int64_t unit, bool allBands) {
      const std::int64_t run = unit * inner.extent;
      // For 100 x 50 packed bytes a line stride of 100 gives one move of 5000 bytes per band,
      // while 128 gives 50 moves of 100. Several lines of 40 bytes at stride 128 are left to the
      // element path.
      if (outer.extent == 1 || both(outer, run)) {
        moveBlocks(s, d, run * outer.extent, 1, outer, allBands);
      } else if (run >= kSmallestBlock) {
        moveBlocks(s, d, run, outer.extent, outer, allBands);
      } else {
        return false;
      }
      return true;
    };
    // Band by band first: either the pixels of a line or the lines of a column must touch. An
    // extent of 1 passes with any stride, since that stride is never used.
    if (width == 1 || both(pixels, e)) return along(pixels, lines, e, false);
    if (height == 1 || both(lines, e)) return along(lines, pixels, e, false);
    if (!(sourceOrg.hasEvenBandSpacing() && destinationOrg.hasEvenBandSpacing())) return false;
    if (bands > 1) {
      Axis bandAxis{bands, sourceBand(1), destinationBand(1)};
      // This may move s and d from band 0 to the last copied band, which suits only the allBands
      // moves below; adding per-band offsets would then miss.
      reverse(bandAxis);
      if (!both(bandAxis, e)) return false;
    }
    // The copied bands must fill a pixel exactly. Copying 3 bands into a pixel-interleaved 4-band
    // byte buffer fails the tests below, its pixel stride being 4 and not 3, so the fourth band is
    // not overwritten.
    const std::int64_t pixel = e * bands;
    if (both(pixels, pixel)) return along(pixels, lines, pixel, true);
    if (both(lines, pixel)) return along(lines, pixels, pixel, true);
    return false;
  }
};

const ImaSimpleDataOrg *simpleOrgOf(const ImaRectBuffer &buffer) {
  return dynamic_cast<const ImaSimpleDataOrg *>(buffer.getDataOrg().get());
}

}  // namespace ima_rect_buffer_copier

void ImaRectBufferCopier::copy(ImaRectBuffer &destination, ImaRectBuffer &source, const ImaRect &area) {
  using namespace ima_rect_buffer_copier;
  const ImaRect region = source.getRect().intersect(area).intersect(destination.getRect());
  if (region.width <= 0 || region.height <= 0) return;
  const ImaSimpleDataOrg *sourceOrg = simpleOrgOf(source), *destinationOrg = simpleOrgOf(destination);
  if (sourceOrg == nullptr || destinationOrg == nullptr)
    refuse(150, "Current implementation of ImaRectBuffer::copyFrom() only works with ImaSimpleDataOrg for both src "
                "and dst");
  const ImaDataType sourceType = sourceOrg->elementType(), destinationType = destinationOrg->elementType();
  // Chosen before either data pointer is asked for, so a refused pair of types throws without
  // allocating pixel data here.
  const Converter convertOne = converterFor(sourceType, destinationType);

  // Finds the region's first pixel in band 0. With the buffer at x = 10, the region at x = 15 and
  // a pixel stride of 3, the first term adds 15 bytes.
  auto start = [&region](ImaRectBuffer &buffer, const ImaSimpleDataOrg &org) {
    return buffer.data() + static_cast<std::int64_t>(org.pixelStride) * (region.x - buffer.getRect().x) +
           static_cast<std::int64_t>(org.lineStride) * (region.y - buffer.getRect().y) + org.bandOffsets.front();
  };
  const Copy copy{*sourceOrg,   *destinationOrg, start(source, *sourceOrg), start(destination, *destinationOrg),
                  region.width, region.height,   std::min(sourceOrg->numBands, destinationOrg->numBands)};
  const bool blockSized = region.width >= kSmallestBlock || region.height >= kSmallestBlock;
  if (sourceType == destinationType && blockSized && copy.blocks(sourceType.getSize())) return;
  copy.elements(convertOne);
}
