#include "Tsc1DLutT.h"

#include <cstring>
#include <istream>
#include <limits>

namespace tsc_1d_lut_t {

template <class T>
struct ElementName;
template <>
struct ElementName<short> {
  static constexpr const char *text = "short";
  static constexpr std::int32_t precision = Tsc1DLut::signedShort;
};
template <>
struct ElementName<std::int32_t> {
  static constexpr const char *text = "long";
  static constexpr std::int32_t precision = Tsc1DLut::signedLong;
};
template <>
struct ElementName<float> {
  static constexpr const char *text = "float";
  static constexpr std::int32_t precision = Tsc1DLut::singleFloat;
};
template <>
struct ElementName<double> {
  static constexpr const char *text = "double";
  static constexpr std::int32_t precision = Tsc1DLut::doubleFloat;
};

// Skips white space and takes one character (a separator).
char separatorAfterBlanks(std::istream &stream) {
  char c = 0;
  stream >> std::ws;
  stream.get(c);
  return c;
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
  // The cursor is only moved, never read here: an index before the table's
  // start is the caller's to avoid.
  current = numChannels > 0 ? static_cast<void *>(channel(index) - firstIndex) : nullptr;
  return current;
}

template <class T>
void Tsc1DLutT<T>::print(std::ostream &stream) const {
  stream << "Tsc1DLut<" << tsc_1d_lut_t::ElementName<T>::text << ">[" << numEntries << "," << numChannels;
  if (firstIndex != 0) stream << "," << firstIndex;
  stream << ":";
  for (std::int32_t c = 0; c < numChannels; ++c)
    for (std::int32_t k = 0; k < numEntries; ++k) stream << (c == 0 && k == 0 ? "" : ",") << channel(c)[k];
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
  // Counts that do not read, or that are not positive, leave an empty
  // table and the stream failed rather than an allocation of garbage.
  if (!stream || entries < 1 || channels < 1) {
    stream.setstate(std::ios::failbit);
    return;
  }
  allocateOwned(channels, entries);
  firstIndex = first;
  for (std::int32_t c = 0; c < channels && stream; ++c)
    for (std::int32_t k = 0; k < entries && stream; ++k) {
      stream >> channel(c)[k];
      char separator = 0;
      stream.get(separator);
    }
  current = nullptr;
}

template <class T>
std::int32_t Tsc1DLutT<T>::getPrecision() const {
  return tsc_1d_lut_t::ElementName<T>::precision;
}

template class Tsc1DLutT<short>;
template class Tsc1DLutT<float>;
template class Tsc1DLutT<std::int32_t>;
template class Tsc1DLutT<double>;
