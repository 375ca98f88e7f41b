/*
 * Feeds seeded pseudo-random planes through the toolkit's plane, image, table, histogram and
 * matrix operations and serialises the results into one byte stream. iemRunBattery draws three
 * planes (byte, short, float, in that order) and passes them to one function per group of
 * operations, each appending its sections through a shared Writer. The Random object is shared as
 * well, so the order of the groups and the number of values each one draws decide the random
 * inputs of the groups after it. iemRunErrorBattery builds a separate stream without random input,
 * and iemRunFleshStep folds its results into a hash instead of storing them.
 */
#include "IemBattery.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "accumulateFromPlane.h"
#include "addOpsGen.h"
#include "applyIntegerLut.h"
#include "applyLutInPlace.h"
#include "auLibError.h"
#include "divOpsGen.h"
#include "EquivList.h"
#include "histogramPercentile.h"
#include "Iem3DLut.h"
#include "iemAggregate.h"
#include "iemConvert.h"
#include "IemError.h"
#include "IemHistogram.h"
#include "iemInterpolate.h"
#include "IemKernelPlane.h"
#include "IemMatrix.h"
#include "iemMaximum.h"
#include "iemPad.h"
#include "iemReduceImage.h"
#include "iemReorient.h"
#include "iemReplicate.h"
#include "iemRopCopy.h"
#include "iemRopCrop.h"
#include "IemTImage.h"
#include "neOpsGen.h"
#include "subOpsGen.h"
#include "timesOpsGen.h"

namespace iem_battery {

// Gives 221 elements a plane. randomPlanes copies its special values up to index 36, so the
// product must not fall below 37.
constexpr std::int32_t kRows = 13, kCols = 17;

// xorshift32: the same numbers on every build, unlike the standard
// library's distributions.
class Random {
 public:
  // Zero is a fixed point of the shifts and XORs in next(), which would then return 0 for ever, so
  // a zero seed is replaced by a non-zero constant.
  explicit Random(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  // Each shift works on the result of the one before, so their order is part of the sequence. Seed
  // 1 becomes 0x2001 after the first step, stays so after the second and returns 0x42021 after the
  // third.
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // A value in [low, high), from the top 24 bits.
  double uniform(double low, double high) { return low + (high - low) * ((next() >> 8) / 16777216.0); }

 private:
  std::uint32_t state_;
};

// Collects the sections in one growing buffer. A section's length is unknown when it starts, so
// begin() leaves a placeholder that finish() fills in later; everything written in between counts
// as payload.
class Writer {
 public:
  // Closes the section before it, so callers just begin the next one. The four zero bytes written
  // last hold the place of the length, and lengthAt_ remembers where they lie.
  void begin(IemBatterySection section) {
    finish();
    word(static_cast<std::uint32_t>(section));
    lengthAt_ = bytes_.size();
    word(0);
  }
  // Shifting out the low byte first gives little-endian output whatever the byte order of the
  // machine.
  void word(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // Copies the bytes as they lie in memory, so element width and byte order are those of the
  // build, unlike word().
  void raw(const void *data, std::size_t n) {
    const auto *p = static_cast<const std::uint8_t *>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  // The closing zero byte is counted in, so that a reader can tell one text from the next.
  void text(const char *value) { raw(value, std::strlen(value) + 1); }
  // Writes the type code and then the elements, but no row or column count: a reader has to know
  // the shape from the case's position in the section.
  void plane(const IemPlane &plane) {
    word(static_cast<std::uint32_t>(plane.dataType().getCode()));
    iemDispatchElements(plane, [&](const auto *data, std::size_t count) {
      if constexpr (std::is_same_v<std::remove_const_t<std::remove_pointer_t<decltype(data)>>, float>) {
        for (std::size_t i = 0; i < count; ++i) single(data[i]);
      } else {
        raw(data, count * sizeof *data);
      }
    });
  }
  // Every NaN as the one quiet NaN: the sign of a NaN made from NaNs or
  // infinities follows the order in which the compiler takes the operands
  // of a commutative operation, which differs between optimisation levels;
  // only NaN-ness is a result of the toolkit.
  void single(float value) {
    // A NaN is the one value that differs from itself, so it alone keeps the preset bits. Copying
    // the bits of other values keeps -0.0 apart from 0.0 and leaves subnormals exact.
    std::uint32_t bits = 0x7FC00000u;
    if (value == value) std::memcpy(&bits, &value, sizeof bits);
    word(bits);
  }
  // The last section has no begin() after it to close it, so its length is filled in here before
  // the buffer is moved out.
  std::vector<std::uint8_t> take() {
    finish();
    return std::move(bytes_);
  }

 private:
  // Calls f with a pointer of the plane's element type: code 2 is unsigned char, 3 is short, and
  // any other code is read as float. The typed plane is a temporary that lives until f returns, so
  // f must not keep the pointer.
  template <class F>
  static void iemDispatchElements(const IemPlane &plane, F &&f) {
    const std::size_t count = static_cast<std::size_t>(plane.getNumPixels());
    switch (plane.dataType().getCode()) {
      case 2:
        f(IemTPlane<unsigned char>(plane).getData(), count);
        break;
      case 3:
        f(IemTPlane<short>(plane).getData(), count);
        break;
      default:
        f(IemTPlane<float>(plane).getData(), count);
        break;
    }
  }
  // Zero can mean "no open section" because a section number precedes each length field, so the
  // first one lies at offset 4. With 10 payload bytes in the first section the buffer holds 18,
  // and 18 - 4 - 4 gives 10.
  void finish() {
    if (lengthAt_ == 0) return;
    const auto length = static_cast<std::uint32_t>(bytes_.size() - lengthAt_ - 4);
    for (int i = 0; i < 4; ++i) bytes_[lengthAt_ + i] = static_cast<std::uint8_t>(length >> (8 * i));
    lengthAt_ = 0;
  }

  std::vector<std::uint8_t> bytes_;
  std::size_t lengthAt_ = 0;
};

// A plane of every element type: random values over and beyond each
// type's range, its extremes, and for floats NaN, the infinities and values
// on the truncation edges.
std::vector<IemPlane> randomPlanes(Random &random) {
  IemTPlane<unsigned char> bytes(kRows, kCols);
  IemTPlane<short> shorts(kRows, kCols);
  IemTPlane<float> floats(kRows, kCols);
  const std::size_t n = static_cast<std::size_t>(kRows) * kCols;
  // One round draws three numbers, for the byte, the short and the float, so the planes are
  // interleaved in the random sequence and 663 draws are used in all.
  for (std::size_t i = 0; i < n; ++i) {
    // The casts keep the low 8 and the low 16 bits, which covers the whole range of both types.
    // The floats reach about twice as far as a short, so that narrowing them meets values out of
    // range.
    bytes.getData()[i] = static_cast<unsigned char>(random.next());
    shorts.getData()[i] = static_cast<short>(random.next());
    floats.getData()[i] = static_cast<float>(random.uniform(-70000.0, 70000.0));
  }
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(), 1e19f, -1e19f, 255.9f, -0.5f, 300.7f, -1.5f,
                            32767.9f, -32768.9f, 0.0f, -0.0f, 1e-40f, 49.0f};
  // Overwrites indices 20 to 36 after the random fill, so the specials cost no draws. The short
  // specials below end at index 36 too, so element-wise operations on both planes pair extremes:
  // 32767.9 meets 32767 at index 31, and 49 meets 49 at index 36.
  std::memcpy(floats.getData() + 20, specials, sizeof specials);
  const short shortSpecials[] = {-32768, 32767, 0, -1, 255, 256, 49};
  std::memcpy(shorts.getData() + 30, shortSpecials, sizeof shortSpecials);
  // With these, 0 and 49 occur in all three planes, so the masks that compare with them have at
  // least one equal element.
  bytes.getData()[0] = 0, bytes.getData()[1] = 255, bytes.getData()[2] = 49;
  // Callers index this vector by position: 0 is byte, 1 is short, 2 is float.
  return {bytes, shorts, floats};
}

const IemType *const kTypes[] = {&IemByte, &IemShort, &IemFloat};

void conversions(Writer &out, const std::vector<IemPlane> &planes) {
  out.begin(IemBatterySection::kConversions);
  // Three sources by three target types by two clip settings give 18 planes, including conversions
  // of a type to itself.
  for (const IemPlane &in : planes)
    for (const IemType *type : kTypes)
      for (const std::int32_t sansClip : {0, 1}) out.plane(iemConvert(in, *type, sansClip));
}

void arithmetic(Writer &out, const std::vector<IemPlane> &planes) {
  out.begin(IemBatterySection::kSums);
  // Runs over ordered pairs, so a mixed pair occurs both ways round and each plane also meets
  // itself: nine results, and the same for the sections below.
  for (const IemPlane &a : planes)
    for (const IemPlane &b : planes) out.plane(a + b);
  out.begin(IemBatterySection::kDifferences);
  for (const IemPlane &a : planes)
    for (const IemPlane &b : planes) out.plane(a - b);
  out.begin(IemBatterySection::kProducts);
  for (const IemPlane &a : planes)
    for (const IemPlane &b : planes) out.plane(a * b);
  out.begin(IemBatterySection::kInPlaceProducts);
  for (const IemPlane &a : planes)
    for (const IemPlane &b : planes) {
      // The operator changes its left operand, and the input planes serve all later cases, so it
      // works on a clone.
      IemPlane target = a.clone();
      out.plane(target *= b);
    }
  out.begin(IemBatterySection::kScalarProducts);
  for (const IemPlane &a : planes) {
    // The first two factors are passed as integers and the later ones as doubles. 3 and -255 take
    // large elements out of the range of a byte or a short.
    out.plane(a * std::int32_t{3});
    out.plane(a * std::int32_t{-255});
    out.plane(a * 2.559);
    out.plane(a * -0.0299);
    IemPlane target = a.clone();
    out.plane(target *= 255.0);
  }
  out.begin(IemBatterySection::kDivisions);
  for (const IemPlane &a : planes)
    for (const double x : {49.0, 255.0, 7.0, -3.5, 0.0}) out.plane(a / x);
  out.begin(IemBatterySection::kMasks);
  // A byte plane cannot hold -1, whereas the short plane has one planted at index 33.
  for (const IemPlane &a : planes)
    for (const std::int32_t x : {0, 49, -1}) out.plane(a != x);
}

void integerTables(Writer &out, const std::vector<IemPlane> &planes, Random &random) {
  out.begin(IemBatterySection::kIntegerTables);
  // With 300 entries each byte value has its own entry, while the short and float planes also hold
  // values below 0 and above 299.
  std::vector<std::int32_t> table(300);
  // The remainder is cast to signed before the subtraction; unsigned arithmetic would wrap below
  // zero. Entries run from -70000 to 69999, beyond the range of a short.
  for (auto &entry : table) entry = static_cast<std::int32_t>(random.next() % 140000) - 70000;
  IemTPlane<unsigned char> bytes = IemTPlane<unsigned char>(planes[0]).clone();
  out.plane(applyLutInPlace(bytes, table.data(), 300));
  IemTPlane<short> shorts = IemTPlane<short>(planes[1]).clone();
  out.plane(applyLutInPlace(shorts, table.data(), 300));
  IemTPlane<float> floats = IemTPlane<float>(planes[2]).clone();
  out.plane(applyLutInPlace(floats, table.data(), 300));
  // This form writes to a separate target, so the input plane needs no clone.
  IemTPlane<short> copied(kRows, kCols);
  out.plane(applyLut(copied, planes[1], table.data(), 300));
}

void convolutions(Writer &out, const std::vector<IemPlane> &planes, Random &random) {
  out.begin(IemBatterySection::kConvolutions);
  // The weights of both 3 x 3 kernels add up to zero and their positive ones to 4, so the plain
  // sum over a byte plane lies between -1020 and 1020, outside the element type on both sides.
  const double horizontal[] = {1, 0, -1, 2, 0, -2, 1, 0, -1};
  const double vertical[] = {1, 2, 1, 0, 0, 0, -1, -2, -1};
  std::vector<double> wide(49);
  for (auto &w : wide) w = random.uniform(-0.5, 1.0);
  const IemKernelPlane kernels[] = {IemKernelPlane(3, 3, horizontal), IemKernelPlane(3, 3, vertical),
                                    IemKernelPlane(7, 7, wide.data())};
  for (const IemPlane &in : planes)
    for (const IemKernelPlane &kernel : kernels) out.plane(convolve(in, kernel));
}

void threeDTables(Writer &out, Random &random) {
  out.begin(IemBatterySection::kThreeDTables);
  constexpr std::int32_t n = 9, outputs = 3;
  double *axes[3];
  for (double *&axis : axes) {
    axis = new double[n];
    double at = -40000.0;
    // Adds a positive step each time, so the axis rises strictly. Its first point is at least
    // -39900 and its last below 68000, while the image values below are drawn from -45000 to
    // 70000, so draws can fall outside the axis at both ends.
    for (std::int32_t i = 0; i < n; ++i) axis[i] = at += random.uniform(100.0, 12000.0);
  }
  double *table = new double[n * n * n * outputs];
  for (std::int32_t i = 0; i < n * n * n * outputs; ++i) table[i] = random.uniform(-40000.0, 40000.0);
  const Iem3DLut lut(n, n, n, outputs, axes[0], axes[1], axes[2], table);
  // The values are drawn inside this loop, so each type gets an image of its own and the order of
  // the types affects what follows in the random sequence.
  for (const IemType *type : {&IemShort, &IemFloat, &IemByte}) {
    IemImage image(*type, 3, kRows, kCols);
    for (std::int32_t p = 0; p < 3; ++p)
      for (std::int32_t r = 0; r < kRows; ++r)
        for (std::int32_t c = 0; c < kCols; ++c) image.getPlane(p).setValue(r, c, random.uniform(-45000.0, 70000.0));
    const IemImage result = lut.apply(image);
    for (std::int32_t ch = 0; ch < outputs; ++ch) out.plane(result.getPlane(ch));
  }
}

// Tables of every declared type applied to every plane type (converting
// where they differ), image application, and inversions.
void lookUpTables(Writer &out, const std::vector<IemPlane> &planes, Random &random) {
  out.begin(IemBatterySection::kLookUpTables);
  // The second and third arguments are the entry count and the first index: 700 entries from -100
  // end at 599, and 4096 from -2048 end at 2047. The loops below must cover just these ranges. The
  // byte table alone keeps the contents its constructor gave it.
  IemLUT tables[] = {IemLUT(IemByte, 256, 0, 255.0, -1.0), IemLUT(IemShort, 700, -100, 0.0, 0.0),
                     IemLUT(IemFloat, 4096, -2048, 0.0, 0.0)};
  for (std::int32_t x = -100; x < 600; ++x)
    tables[1].getTable()->setValue(x, static_cast<float>(random.uniform(-40000.0, 40000.0)));
  for (std::int32_t x = -2048; x < 2048; ++x)
    tables[2].getTable()->setValue(x, static_cast<float>(random.uniform(-1000.0, 70000.0)));
  for (const IemLUT &table : tables)
    for (const IemPlane &in : planes) {
      IemPlane plane = in.clone();
      out.plane(applyLutInPlace(plane, table));
    }
  IemImage image(IemShort, 2, kRows, kCols);
  image.getPlane(0) = planes[1].clone();
  image.getPlane(1) = planes[1].clone();
  // Works on the image in place, and the second plane is the one recorded, which shows that the
  // table reached beyond the first.
  applyLutInPlace(image, tables[2]);
  out.plane(image.getPlane(1));
  // Inversions of increasing tables with runs of equal entries.
  IemLUT rising(IemFloat, 300, 7, 0.0, 0.0);
  double at = -20.0;
  // Steps of 0, 1 or 2 never fall, and each 0 repeats an entry, which makes the runs.
  for (std::int32_t x = 7; x < 307; ++x) rising.getTable()->setValue(x, static_cast<float>(at += random.next() % 3));
  // Has to be built before rising is inverted, since it takes its entries from that table;
  // afterwards it would start from the inverse.
  IemTLUTData<short> shorts(*rising.getTable());
  rising.invert();
  shorts.invert();
  // Entries go out as bare floats with no type code, 300 for each table.
  for (const IemTLUTDataBase *table : {static_cast<const IemTLUTDataBase *>(rising.getTable()),
                                       static_cast<const IemTLUTDataBase *>(&shorts)})
    for (std::int32_t x = 7; x < 307; ++x) out.single(static_cast<float>(table->getValue(x)));
}

void resampling(Writer &out, const std::vector<IemPlane> &planes) {
  out.begin(IemBatterySection::kReplications);
  for (const IemPlane &in : planes) {
    out.plane(iemReplicate(in, 2, 3));
    out.plane(iemReplicate(in, 1, 1));
  }
  // Enlarging by three (steps of a third), shrinking, the same size and
  // odd ratios: the round-down mode decides samples and stores here.
  out.begin(IemBatterySection::kInterpolations);
  // The plane is 13 x 17, so {39, 51} triples it, {1, 50} shrinks the rows while stretching the
  // columns, and {40, 3} does the reverse.
  const std::int32_t sizes[][2] = {{39, 51}, {5, 7}, {kRows, kCols}, {1, 50}, {40, 3}, {29, 41}};
  for (const IemPlane &in : planes)
    for (const auto &size : sizes) out.plane(iemInterpolate(in, size[0], size[1]));
  // Values between 0 and 1 at thirds and sevenths: none is a single, so
  // each narrowing shows its rounding direction.
  IemTPlane<float> ramp(1, 2);
  ramp.getData()[0] = 0.0f, ramp.getData()[1] = 1.0f;
  out.plane(iemInterpolate(ramp, 1, 6));
  out.plane(iemInterpolate(ramp, 1, 7));
  out.begin(IemBatterySection::kAggregations);
  // 13 x 17 is a multiple of neither block size: 2 x 2 and 3 x 4 blocks both leave one row and one
  // column over.
  for (const IemPlane &in : planes)
    for (const bool normalize : {true, false}) {
      out.plane(iemAggregate(in, 2, 2, normalize));
      out.plane(iemAggregate(in, 3, 4, normalize));
    }
  out.begin(IemBatterySection::kPads);
  for (const IemPlane &in : planes) {
    for (const std::int32_t rule : {0, 1, 2, 3}) {
      // The fill 300.7 has a fraction and exceeds a byte, and -1.0 in the next call lies below
      // one, so storing the fill also has to fit it to the element type.
      out.plane(iemPadSides(in, 3, 2, 5, 1, rule, 300.7));
      out.plane(iemPad(in, 20, 30, rule, -1.0));
    }
    // Going from 13 x 17 to 24 x 30 adds 11 rows and 13 columns; neither can be split evenly
    // between two sides.
    out.plane(iemPadToSize(in, 24, 30, 1, 0.0));
    out.plane(iemPadAt(in, 15, 19, 4, 3, 2, 0.0));
  }
}

// The analysis's image steps: 2 x 2 block means of a colour image and
// repeated halving.
void reductions(Writer &out, const std::vector<IemPlane> &planes) {
  out.begin(IemBatterySection::kReductions);
  for (const IemType *type : kTypes) {
    // The three planes converted to one type, as a colour image.
    IemImage image(*type, 3, kRows, kCols);
    // An image has one element type for all its planes, so the three differing inputs are
    // converted first.
    for (std::int32_t p = 0; p < 3; ++p) image.getPlane(p) = iemConvert(planes[static_cast<std::size_t>(p)], *type);
    const IemImage halved = iemAggregate(image, 2, 2, true);
    const IemImage reduced = iemReduceImage(image, 3, 2);
    for (std::int32_t p = 0; p < 3; ++p) {
      out.plane(halved.getPlane(p));
      out.plane(reduced.getPlane(p));
    }
  }
}

// Counts of every plane under both spacings, their percentiles (extended
// precision thresholds) and bin values, and maxima.
void histograms(Writer &out, const std::vector<IemPlane> &planes) {
  out.begin(IemBatterySection::kHistograms);
  for (const IemPlane &in : planes) {
    // This histogram counts the plane as it is constructed, with whole-number limits; the next one
    // starts without a plane, has fractional limits and is filled by accumulateFromPlane. Both
    // ways of filling are thus exercised.
    IemHistogram whole(in, 256, -1000, 40000);
    IemHistogram real(97, -70000.5, 70000.25);
    accumulateFromPlane(real, in);
    for (const IemHistogram *histogram : {&whole, &real}) {
      const IemHistogramData &data = *histogram->getBody();
      out.raw(data.counts, data.binCount * sizeof(std::int32_t));
      out.word(static_cast<std::uint32_t>(histogramTotal(*histogram)));
      // Includes both ends of the scale and 250, which is beyond 100 per cent.
      for (const double percent : {0.0, 1.0, 29.0, 50.0, 99.5, 100.0, 250.0}) {
        const double value = histogramPercentile(*histogram, percent);
        // Doubles go out as their eight bytes, without the NaN folding that single() gives floats.
        out.raw(&value, sizeof value);
      }
    }
  }
  out.begin(IemBatterySection::kMaxima);
  for (const IemPlane &in : planes) {
    const double largest = iemMaximum(in);
    out.raw(&largest, sizeof largest);
  }
}

// Channel mixing of every type (in place too), and inverses.
void matrices(Writer &out, const std::vector<IemPlane> &planes, Random &random) {
  out.begin(IemBatterySection::kMatrices);
  double weights[9];
  for (double &w : weights) w = random.uniform(-2.0, 2.0);
  const IemMatrix mix(3, 3, weights);
  for (const IemType *type : kTypes) {
    IemImage image(*type, 3, kRows, kCols);
    for (std::int32_t p = 0; p < 3; ++p) image.getPlane(p) = iemConvert(planes[static_cast<std::size_t>(p)], *type);
    IemImage mixed(*type, 3, kRows, kCols);
    // The separate target comes first, because the in-place call after it overwrites the image.
    // Writing both lets the two results be compared.
    mix.apply(image, mixed);
    mix.apply(image, image);
    for (std::int32_t p = 0; p < 3; ++p) {
      out.plane(mixed.getPlane(p));
      out.plane(image.getPlane(p));
    }
  }
  double values[16];
  for (double &v : values) v = random.uniform(-10.0, 10.0);
  const IemMatrix square(4, 4, values);
  IemMatrix product(4, 4);
  // In exact arithmetic this product is the identity, so what differs from it is rounding, and the
  // inverse taken below carries that on.
  square.inverse().multiply(square, product);
  for (const IemMatrix *m : {&square, static_cast<const IemMatrix *>(&product)}) {
    const IemMatrix inverse = m->inverse();
    // Takes each row by its own pointer, so nothing rests on the rows lying next to each other.
    for (std::int32_t r = 0; r < 4; ++r) out.raw(inverse.getRow(r), 4 * sizeof(double));
  }
}

// The seven codes on every plane; raster copies between every pair of
// types, overlapping, and a crop.
void reorientations(Writer &out, const std::vector<IemPlane> &planes) {
  out.begin(IemBatterySection::kReorientations);
  for (const IemPlane &in : planes)
    for (std::int32_t code = 1; code <= 7; ++code) out.plane(iemReorient(in, code));
  out.begin(IemBatterySection::kRasterCopies);
  for (const IemPlane &in : planes)
    for (const IemType *type : kTypes) {
      IemPlane target(*type, kRows + 2, kCols + 3);
      // Gives the elements outside the copied block a known value, so that a write beyond the
      // block shows up in the output.
      target.getBody()->fill(7.0);
      iemRopCopy(in, target, 1, 2, 3, 1, kRows - 2, kCols - 3);
      out.plane(target);
    }
  IemPlane shifted = planes[2].clone();
  // Source and target are one plane and the 12 x 16 blocks overlap, shifted by one row and one
  // column. Copying in the wrong order would read elements that were already overwritten.
  iemRopCopy(shifted, shifted, 0, 0, 1, 1, kRows - 1, kCols - 1);
  out.plane(shifted);
  IemImage image(IemShort, 2, kRows, kCols);
  image.getPlane(0) = planes[1].clone();
  image.getPlane(1) = iemConvert(planes[0], IemShort);
  const IemImage crop = iemRopCrop(image, 2, 3, 5, 7);
  for (std::int32_t p = 0; p < 2; ++p) out.plane(crop.getPlane(p));
}

// The labelling of a random binary plane.
void labels(Writer &out, Random &random) {
  out.begin(IemBatterySection::kLabels);
  constexpr std::int32_t rows = 31, cols = 37;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(rows) * cols);
  // Remainders 0 and 1 of five give zero, so about 40 per cent of the mask is background.
  for (std::uint8_t &m : mask) m = random.next() % 5 < 2 ? 0 : 1;
  std::vector<std::int32_t> label(mask.size());
  // The call fills label while its return value is being written, so it must stand before the
  // raw() that stores the labels.
  out.word(static_cast<std::uint32_t>(iemLabelRegions(mask.data(), rows, cols, label.data())));
  out.raw(label.data(), label.size() * sizeof(std::int32_t));
}

// One failing call: the IemError's category and message, or the
// algorithm-utilities error's code, texts and place (its DroskError
// message would carry the time).
template <class Action>
void failure(Writer &out, Action action) {
  // A call that does not throw still leaves a record, which keeps later cases in their places.
  // Exceptions of other types pass through to the caller.
  try {
    action();
    out.text("no error");
  } catch (const IemError &error) {
    out.word(static_cast<std::uint32_t>(error.getErrorType().getId()));
    out.text(error.getMessage());
  } catch (const auLibError &error) {
    out.word(error.getCode());
    out.text(error.getErrorMessage().c_str());
    out.text(error.getLibrary().c_str());
    out.text(error.getFileName());
    // The source line of the throw is part of the output, so moving that statement in its own
    // source changes these bytes.
    out.word(static_cast<std::uint32_t>(error.getLine()));
  }
}

}  // namespace iem_battery

std::int32_t iemLabelRegions(const std::uint8_t *mask, std::int32_t rows, std::int32_t cols, std::int32_t *labels) {
  EquivList list(0);
  // Scanning row by row means that the upper and left neighbours are already labelled when an
  // element is reached. Diagonal neighbours are not looked at, so regions touching only at a
  // corner stay apart.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      std::int32_t &here = labels[r * cols + c];
      here = -1;
      if (mask[r * cols + c] == 0) continue;
      // Outside the mask counts as background, so the first row and column need no special case.
      const std::int32_t up = r > 0 ? labels[(r - 1) * cols + c] : -1;
      const std::int32_t left = c > 0 ? labels[r * cols + c - 1] : -1;
      // Two labelled neighbours may belong to regions that had seemed separate. For the rows 1 0 1
      // and 1 1 1, the first row gets labels 0 and 1, and the last element finds 1 above and 0 on
      // its left, so merge joins them into one region.
      if (up < 0 && left < 0) here = list.newLabel();
      else if (up < 0) here = left;
      else if (left < 0) here = up;
      else here = list.merge(up, left);
    }
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  // Provisional labels are replaced only after the whole scan, since a merge near the end can
  // still join labels given out at the start.
  for (std::size_t i = 0; i < count; ++i)
    if (labels[i] >= 0) labels[i] = list.getClass(labels[i]);
  return list.classCount;
}

std::vector<std::uint8_t> iemRunErrorBattery() {
  using namespace iem_battery;
  Writer out;
  out.begin(IemBatterySection::kErrors);
  // Both have 12 elements but different shapes, so comparing the element counts alone would not
  // tell them apart.
  const IemPlane wide(IemByte, 3, 4), tall(IemShort, 4, 3);
  // Cases are not numbered in the output; a reader matches them by position, so inserting or
  // reordering one shifts those after it. Results of the calls are dropped.
  failure(out, [&] { (void)(wide * tall); });
  failure(out, [&] { (void)(tall + wide); });
  failure(out, [&] { (void)(wide - tall); });
  failure(out, [&] {
    IemPlane target = wide;
    target *= tall;
  });
  failure(out, [&] { iemConvert(IemPlane(IemFloat, 0, 4), IemByte); });
  failure(out, [&] {
    IemTPlane<short> small(1, 1);
    iemConvert(IemTPlane<float>(2, 2), small);
  });
  failure(out, [] { IemKernelPlane(2, 3); });
  failure(out, [&] { convolve(wide, IemKernelPlane(5, 5)); });
  failure(out, [] {
    IemTPlane<float> small(2, 3);
    convolve(IemTPlane<float>(3, 3), small, IemKernelPlane(1, 1));
  });
  failure(out, [&] { IemTPlane<float> typed(tall); });
  // The first assignment matches the short element type; it is the second, from a byte plane, that
  // is under test.
  failure(out, [&] {
    IemTPlane<short> typed = tall;
    typed = wide;
  });
  failure(out, [] { IemImage(IemByte, 3, 2, 2).getPlane(3); });
  failure(out, [] { IemTImage<short> typed(IemImage(IemByte, 1, 1, 1)); });
  failure(out, [] {
    const std::int32_t table[] = {1};
    IemTPlane<short> plane(1, 1);
    applyLutInPlace(plane, table, 0);
  });
  failure(out, [] { IemPlane(IemType("oddity", 9), 1, 1); });
  failure(out, [] { (void)(IemType("nothing", 0) > IemByte); });
  // The table has three axes of two points each, but the image has just two planes.
  failure(out, [] {
    Iem3DLut(2, 2, 2, 1, new double[2]{0, 1}, new double[2]{0, 1}, new double[2]{0, 1}, new double[8]())
        .apply(IemImage(IemFloat, 2, 1, 1));
  });
  failure(out, [] { Iem3DLut(1, 2, 2, 1, new double[1](), new double[2](), new double[2](), new double[4]()); });
  failure(out, [] {
    EquivList list(3);
    list.getClass(-1);
  });
  failure(out, [&] {
    IemPlane plane = wide;
    applyLutInPlace(plane, IemLUT());
  });
  failure(out, [&] {
    IemPlane plane = wide;
    applyLutInPlace(plane, IemLUT(IemShort, 0, 0, 0.0, 1.0));
  });
  failure(out, [&] { iemPadToSize(wide, 2, 9, 1, 0.0); });
  failure(out, [&] { iemPadAt(wide, 4, 4, 0, 5, 1, 0.0); });
  failure(out, [&] { iemPadAt(wide, 4, 4, 4, 0, 2, 0.0); });
  failure(out, [&] { iemPad(wide, -1, 0, 0, 0.0); });
  failure(out, [&] { iemPadSides(wide, 0, 0, 0, -1, 0, 0.0); });
  failure(out, [&] { iemAggregate(wide, 0, 2, true); });
  // The block is four rows high and the plane has three.
  failure(out, [&] { iemAggregate(wide, 4, 1, true); });
  failure(out, [&] { iemReplicate(IemPlane(IemType("oddity", 9), 0, 0), 1, 1); });
  failure(out, [&] { iemInterpolate(tall, 0, 2); });
  return out.take();
}

std::uint32_t iemRunFleshStep(std::uint32_t step, std::int32_t rows, std::int32_t cols) {
  using namespace iem_battery;
  // Each step draws a different image, though the same one on every run.
  Random random(step + 1);
  IemTImage<short> image(3, rows, cols);
  for (std::int32_t p = 0; p < 3; ++p) {
    short *data = image.getTPlane(p).getData();
    for (std::int32_t i = 0; i < rows * cols; ++i) data[i] = static_cast<short>(random.next() % 4096);
  }
  std::uint32_t hash = 2166136261u;
  // Captures the hash by reference, so it runs on from plane to plane and the order of the planes
  // matters. XOR before multiply is what makes it FNV-1a.
  const auto mix = [&hash](const IemPlane &plane) {
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(IemTPlane<short>(plane).getData());
    const std::size_t n = static_cast<std::size_t>(plane.getNumPixels()) * sizeof(short);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  };
  // Every step other than 0 takes the padding branch.
  if (step == 0) {
    const IemImage halved = iemAggregate(image, 2, 2, true);
    for (std::int32_t p = 0; p < 3; ++p) mix(halved.getPlane(p));
  } else {
    mix(iemPadToSize(image.getPlane(0), rows + 32, cols + 48, 1, 0.0));
  }
  return hash;
}

std::vector<std::uint8_t> iemRunBattery(std::uint32_t seed) {
  using namespace iem_battery;
  Random random(seed);
  Writer out;
  const std::vector<IemPlane> planes = randomPlanes(random);
  // The inputs are stored first, so that a difference in the planes themselves can be told from
  // one in an operation.
  out.begin(IemBatterySection::kInputs);
  for (const IemPlane &plane : planes) out.plane(plane);
  // The calls that take random must keep their order, or the same seed would give other tables,
  // kernels and masks.
  conversions(out, planes);
  arithmetic(out, planes);
  integerTables(out, planes, random);
  convolutions(out, planes, random);
  threeDTables(out, random);
  labels(out, random);
  lookUpTables(out, planes, random);
  resampling(out, planes);
  reductions(out, planes);
  histograms(out, planes);
  matrices(out, planes, random);
  reorientations(out, planes);
  return out.take();
}
