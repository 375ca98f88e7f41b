/*
 * Replaces samples through a look-up table in two stages: a one-time conversion of the table to
 * the sample type, then plain indexing for each tile. The first non-empty tile runs convertLut,
 * which fills the converted table and, for integer samples, the dense arrays, and then sets the
 * ready flag; later tiles only read them. genRect checks the band counts against the table's
 * channels before it fetches the input. Description errors are put into the info record, while
 * errors during a tile are thrown.
 */
#include "ImaLutOpT.h"

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "DroskMutexLock.h"
#include "ImaDataType.h"
#include "ImaError.h"
#include "imaPointInput.h"
#include "imaSeparablePasses.h"
#include "tscFromIma.h"
#include "tscTableElement.h"

namespace ima_lut_op_t {

const char *const kImaLutOpTFile = "ImaLutOp";

// The run-time type that stands for T, used both to check the input image and to pick the table
// precision.
template <class T>
ImaDataType dataTypeOf() {
  return ImaDataType(typeid(T), sizeof(T));
}

// The entry of a float sample: truncated toward zero, clamped to the
// table (not-a-number takes the first entry).
inline float floatEntry(const float *table, std::int32_t first, std::int32_t entries, float s) {
  // Truncation comes before the subtraction, which matters for negative samples: with a first
  // index of -3, sample -0.5 truncates to 0 and gives entry 3, whereas truncating the difference
  // 2.5 would give entry 2.
  const double k = std::trunc(static_cast<double>(s)) - first;
  // The bounds are compared in double, so an infinite or huge sample is clamped before the cast
  // and never converted out of range.
  const std::int32_t index = k >= 0 ? (k < entries - 1 ? static_cast<std::int32_t>(k) : entries - 1) : 0;
  return table[index];
}

}  // namespace ima_lut_op_t

using ima_lut_op_t::kImaLutOpTFile;

template <class T>
ImaLutOpT<T>::ImaLutOpT(const DroskSmartPtr<Ima2DImage> &input_, const DroskSmartPtr<ValueOp> &valueOp_)
    : input(input_), valueOp(valueOp_) {}

// The fixed table is wrapped in a value op so that both constructors feed the same conversion
// path. A null table is accepted here, leaves the channel count at -1 and is reported by
// convertLut on the first tile.
template <class T>
ImaLutOpT<T>::ImaLutOpT(const DroskSmartPtr<Ima2DImage> &input_, const ConstDroskSmartPtr<Tsc1DLut> &table)
    : input(input_),
      valueOp(new ImaSimpleValueOp<ConstDroskSmartPtr<Tsc1DLut>>(table)),
      channels(table.isNull() ? -1 : table->numChannels) {}

template <class T>
ImaLutOpT<T>::~ImaLutOpT() = default;

template <class T>
bool ImaLutOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, input.get())) return false;
  if (info.getDataType() != ima_lut_op_t::dataTypeOf<T>()) {
    info.setError(ImaError(603, "Input image data type does not match template data type in ImaLutOpT::outputInfo()",
                           kImaLutOpTFile, 173));
    return false;
  }
  // A count of -1 (no fixed table) or 1 (one table for all bands) keeps the input's band count. A
  // one-band input with a three-channel table is described as three bands.
  if (channels != -1 && channels != 1) info.setNumBands(channels);
  return true;
}

// Builds the tables once for all render threads. A throw at any point leaves the flag unset, so
// the next tile tries again.
template <class T>
void ImaLutOpT<T>::convertLut() {
  // This acquire load pairs with the release store at the end: a thread that sees the flag set
  // also sees the finished tables, without taking the lock.
  if (ready.load(std::memory_order_acquire)) return;
  const ConstDroskSmartPtr<Tsc1DLut> table = valueOp->getValue();
  if (table.isNull()) throw ImaError(3, "Null lut found in convertLut", kImaLutOpTFile, 77);
  const ImaDataType type = ima_lut_op_t::dataTypeOf<T>();
  const std::int32_t p = tscFromIma(type);
  if (p == kTscNoPrecision)
    throw ImaError(153,
                   "Data type " + type.name() +
                       " is not available for Luts (it is not supported as a Tsc data type or in TscFromIma)",
                   kImaLutOpTFile, 84);
  const DroskMutexLock hold(&lock);
  // A thread that waited for the lock may find the work done. Building again would replace arrays
  // that other tiles are already reading. The lock gives the ordering, so a relaxed load is
  // enough.
  if (ready.load(std::memory_order_relaxed)) return;
  // A table already in the right precision is used as it is, not converted.
  ConstDroskSmartPtr<Tsc1DLut> made =
      table->getPrecision() == p ? table : ConstDroskSmartPtr<Tsc1DLut>(Tsc1DLut::makeConverted(*table, p));
  const auto *typed = dynamic_cast<const Tsc1DLutT<T> *>(made.get());
  if (typed == nullptr)
    throw ImaError(603, std::string("Could not convert lut from type ") + tscPrecisionName(table->getPrecision()) + " to " + type.name(),
                   kImaLutOpTFile, 113);
  // The clamping below and in floatEntry needs at least one entry to fall back on.
  if (typed->numEntries < 1 || typed->numChannels < 1)
    throw ImaError(3, "Null lut found in convertLut", kImaLutOpTFile, __LINE__);
  converted = ConstDroskSmartPtr<Tsc1DLutT<T>>(typed);
  if constexpr (std::numeric_limits<T>::is_integer) {
    // Every value of T answered once here, so that a tile indexes without
    // a bound test; values beyond the table take its nearest end.
    constexpr std::int64_t low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
    // One array per channel: 256 entries for unsigned char, 65536 for short.
    dense.assign(static_cast<std::size_t>(typed->numChannels), std::vector<T>(static_cast<std::size_t>(high - low + 1)));
    const std::int64_t first = typed->firstIndex, last = first + typed->numEntries - 1;
    // With first index 10 and four entries, value 5 takes entry 0, value 12 entry 2 and value 200
    // entry 3. The counter is 64 bits wide so that it can pass the highest value of T and end the
    // loop.
    for (std::int32_t c = 0; c < typed->numChannels; ++c)
      for (std::int64_t v = low; v <= high; ++v)
        dense[c][v - low] = typed->channel(c)[(v < first ? first : (v > last ? last : v)) - first];
  }
  // Must stay the last step, since tiles read the tables without the lock once the flag is set.
  ready.store(true, std::memory_order_release);
}

template <class T>
void ImaLutOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  convertLut();
  const std::int32_t I = input->dataOrg()->numBands, O = buffer.getDataOrg()->numBands, K = converted->numChannels;
  // Three layouts are accepted: a table per band, one table for all bands, and one input band
  // spread over several tables (I = 1, K = 3, O = 3).
  const bool perBand = I == O && K == O, shared = I == O && K == 1, fanOut = I == 1 && O == K;
  if (!perBand && !shared && !fanOut) {
    // When the table fits the output, the two images disagree with each other; otherwise the table
    // is at fault. I = 3, O = 3, K = 2 gives the second message.
    if (K == O || K == 1)
      throw ImaError(152, "Input and output have different numbers of bands in ImaLutOp", kImaLutOpTFile, 225);
    throw ImaError(152, "Lut and image have different numbers of bands in ImaLutOp", kImaLutOpTFile, 223);
  }
  const DroskSmartPtr<ImaRectBuffer> source = imaPointInput(*input, buffer, kImaLutOpTFile);
  const ima_separable_passes::Samples<T> in(*source), out(buffer);
  for (std::int32_t b = 0; b < O; ++b) {
    const T *from = in.bandStart(*source, I == O ? b : 0);
    T *to = out.bandStart(buffer, b);
    const std::int32_t c = K == 1 ? 0 : b;
    for (std::int32_t y = 0; y < r.height; ++y) {
      const T *row = from + static_cast<std::ptrdiff_t>(y) * in.line;
      T *target = to + static_cast<std::ptrdiff_t>(y) * out.line;
      if constexpr (std::numeric_limits<T>::is_integer) {
        // The pointer is shifted so that the sample itself is the index: for short it points 32768
        // entries in, and sample -1 reads entry 32767 of the array.
        const T *table = dense[c].data() - static_cast<std::ptrdiff_t>(std::numeric_limits<T>::min());
        for (std::int32_t x = 0; x < r.width; ++x)
          target[static_cast<std::ptrdiff_t>(x) * out.pixel] = table[row[static_cast<std::ptrdiff_t>(x) * in.pixel]];
      } else {
        const T *table = converted->channel(c);
        for (std::int32_t x = 0; x < r.width; ++x)
          target[static_cast<std::ptrdiff_t>(x) * out.pixel] = ima_lut_op_t::floatEntry(
              table, converted->firstIndex, converted->numEntries, row[static_cast<std::ptrdiff_t>(x) * in.pixel]);
      }
    }
  }
}

// The header declares these instantiations extern, so a further sample type needs a line in both
// places.
template class ImaLutOpT<unsigned char>;
template class ImaLutOpT<short>;
template class ImaLutOpT<float>;
