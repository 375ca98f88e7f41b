#include "Tsc1DLutT.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <type_traits>

#include "tscTableElement.h"

namespace tsc_1d_lut_t {

// A text's counts beyond this many values in all are refused (the stream
// fails) rather than allocated: no table of the library comes near it.
constexpr std::int64_t kMostValuesFromText = std::int64_t(1) << 24;

// Skips white space and takes one character (a separator).
char separatorAfterBlanks(std::istream &stream) {
  char c = 0;
  stream >> std::ws;
  stream.get(c);
  return c;
}

// One entry converted as tables convert: integers through their 64-bit
// two's-complement value, reals truncated toward zero first.
template <class To, class From>
To converted(From v) {
  if constexpr (std::is_floating_point_v<To>) {
    return static_cast<To>(v);
  } else {
    std::uint64_t bits = 0;
    if constexpr (std::is_floating_point_v<From>) {
      const double t = std::trunc(static_cast<double>(v));
      bits = std::fabs(t) < 9.2e18 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(t)) : 0;
    } else if constexpr (std::is_signed_v<From>) {
      bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
    } else {
      bits = static_cast<std::uint64_t>(v);
    }
    return static_cast<To>(static_cast<std::make_unsigned_t<To>>(bits));
  }
}

}  // namespace tsc_1d_lut_t

template <class T>
void Tsc1DLutT<T>::allocateOwned(std::int32_t channels, std::int32_t entries) {
  numChannels = channels;
  numEntries = entries;
  tables = new void *[channels > 0 ? channels : 1]();
  ownership = 2;
  for (std::int32_t c = 0; c < channels; ++c) tables[c] = new T[entries > 0 ? entries : 1]();
}

template <class T>
Tsc1DLutT<T>::Tsc1DLutT(T **channelTables, std::int32_t channels, std::int32_t entries, std::int32_t mode)
    : Tsc1DLut(channels, entries, 0) {
  if (mode == copy) {
    allocateOwned(channels, entries);
    for (std::int32_t c = 0; c < channels; ++c) std::memcpy(tables[c], channelTables[c], sizeof(T) * entries);
  } else {
    tables = reinterpret_cast<void **>(channelTables);
    ownership = mode == adopt ? 2 : 0;
  }
  selectChannel(0);
}

template <class T>
Tsc1DLutT<T>::Tsc1DLutT(T *entries, std::int32_t count, std::int32_t mode) : Tsc1DLutT(entries, 1, count, mode) {}

template <class T>
Tsc1DLutT<T>::Tsc1DLutT(T *block, std::int32_t channels, std::int32_t entries, std::int32_t mode)
    : Tsc1DLut(channels, entries, 0) {
  if (mode == copy) {
    allocateOwned(channels, entries);
    for (std::int32_t c = 0; c < channels; ++c)
      std::memcpy(tables[c], block + static_cast<std::size_t>(c) * entries, sizeof(T) * entries);
  } else {
    tables = new void *[channels > 0 ? channels : 1]();
    for (std::int32_t c = 0; c < channels; ++c) tables[c] = block + static_cast<std::size_t>(c) * entries;
    ownership = mode == adopt ? 3 : 1;
  }
  selectChannel(0);
}

template <class T>
Tsc1DLutT<T>::Tsc1DLutT(const Tsc1DLutT &other) : Tsc1DLut(other.numChannels, other.numEntries, other.firstIndex) {
  allocateOwned(other.numChannels, other.numEntries);
  for (std::int32_t c = 0; c < numChannels; ++c) std::memcpy(tables[c], other.tables[c], sizeof(T) * numEntries);
  selectChannel(0);
}

template <class T>
Tsc1DLutT<T>::Tsc1DLutT(const Tsc1DLut &source) : Tsc1DLut(source.numChannels, source.numEntries, source.firstIndex) {
  allocateOwned(source.numChannels, source.numEntries);
  tscWithTableElement(source.getPrecision(), [&](auto sample) {
    using S = decltype(sample);
    for (std::int32_t c = 0; c < numChannels; ++c) {
      const S *from = static_cast<const S *>(source.tables[c]);
      T *to = channel(c);
      for (std::int32_t k = 0; k < numEntries; ++k) to[k] = tsc_1d_lut_t::converted<T>(from[k]);
    }
  });
  selectChannel(0);
}

template <class T>
Tsc1DLutT<T>::~Tsc1DLutT() {
  release();
}

template <class T>
void Tsc1DLutT<T>::release() {
  if (ownership == 2)
    for (std::int32_t c = 0; c < numChannels; ++c) delete[] static_cast<T *>(tables[c]);
  if (ownership == 3 && numChannels > 0) delete[] static_cast<T *>(tables[0]);
  if (ownership != 0) delete[] tables;
  tables = nullptr;
  current = nullptr;
  ownership = 0;
}

template <class T>
void *Tsc1DLutT<T>::selectChannel(std::int32_t index) {
  // A channel the table does not have selects nothing rather than a
  // pointer past the channel array. The cursor is only moved, never read
  // here: an input value before the table's start is the caller's to avoid.
  current = index >= 0 && index < numChannels ? static_cast<void *>(channel(index) - firstIndex) : nullptr;
  return current;
}

template <class T>
void Tsc1DLutT<T>::print(std::ostream &stream) const {
  stream << "Tsc1DLut<" << TscTableElement<T>::text << ">[" << numEntries << "," << numChannels;
  if (firstIndex != 0) stream << "," << firstIndex;
  stream << ":";
  for (std::int32_t c = 0; c < numChannels; ++c)
    for (std::int32_t k = 0; k < numEntries; ++k) {
      if (c != 0 || k != 0) stream << ",";
      // Bytes are numbers here, not characters.
      if constexpr (sizeof(T) == 1)
        stream << static_cast<int>(channel(c)[k]);
      else
        stream << channel(c)[k];
    }
  stream << "]";
}

template <class T>
void Tsc1DLutT<T>::read(std::istream &stream) {
  release();
  numChannels = 0;
  numEntries = 0;
  firstIndex = 0;
  stream.ignore(255, '[');
  std::int32_t entries = 0;
  std::int32_t channels = 0;
  stream >> entries;
  tsc_1d_lut_t::separatorAfterBlanks(stream);
  stream >> channels;
  std::int32_t first = 0;
  if (tsc_1d_lut_t::separatorAfterBlanks(stream) == ',') {
    stream >> first;
    tsc_1d_lut_t::separatorAfterBlanks(stream);
  }
  // Counts that do not read, that are not positive, that ask for more than
  // any table holds or whose last input value lies beyond 32 bits leave an empty table and the stream failed rather
  // than an allocation of garbage.
  if (!stream || entries < 1 || channels < 1 ||
      static_cast<std::int64_t>(entries) * channels > tsc_1d_lut_t::kMostValuesFromText ||
      static_cast<std::int64_t>(first) + entries - 1 > std::numeric_limits<std::int32_t>::max()) {
    stream.setstate(std::ios::failbit);
    return;
  }
  allocateOwned(channels, entries);
  firstIndex = first;
  for (std::int32_t c = 0; c < channels && stream; ++c)
    for (std::int32_t k = 0; k < entries && stream; ++k) {
      if constexpr (sizeof(T) == 1) {
        long long value = 0;
        stream >> value;
        channel(c)[k] = static_cast<T>(static_cast<unsigned char>(value));
      } else {
        stream >> channel(c)[k];
      }
      char separator = 0;
      stream.get(separator);
    }
  current = nullptr;
}

template <class T>
std::int32_t Tsc1DLutT<T>::getPrecision() const {
  return TscTableElement<T>::precision;
}

template class Tsc1DLutT<unsigned char>;
template class Tsc1DLutT<short>;
template class Tsc1DLutT<std::int32_t>;
template class Tsc1DLutT<float>;
template class Tsc1DLutT<double>;
template class Tsc1DLutT<signed char>;
template class Tsc1DLutT<unsigned short>;
template class Tsc1DLutT<std::uint32_t>;
