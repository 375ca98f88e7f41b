// The one-dimensional look-up table of one element type T, one of the
// eight table types: unsigned char, short, std::int32_t ("long": tables
// are 32-bit wherever the library is built), float, double, signed char
// ("char"), unsigned short and std::uint32_t ("unsigned long").
#pragma once

#include <cstdint>

#include "Tsc1DLut.h"

template <class T>
class Tsc1DLutT : public Tsc1DLut {
 public:
  using Element = T;
  // How a constructor treats the caller's entries.
  enum Mode : std::int32_t { adopt = 0, copy = 1, borrow = 2 };

  // One pointer per channel: the array and tables adopted (each table
  // freed), copied, or borrowed (nothing freed).
  Tsc1DLutT(T **channelTables, std::int32_t channels, std::int32_t entries, std::int32_t mode);
  // One channel: the block form of one channel.
  Tsc1DLutT(T *entries, std::int32_t count, std::int32_t mode);
  // channels x entries values laid channel after channel: adopted (channel
  // i at block + i x entries, freed once), copied per channel, or borrowed.
  Tsc1DLutT(T *block, std::int32_t channels, std::int32_t entries, std::int32_t mode);
  // A copy of every entry, owned.
  Tsc1DLutT(const Tsc1DLutT &other);
  // Every entry of a table of any type converted on its own, without
  // scaling or clamping: integers keep their low bits, reals are truncated
  // toward zero first (a real beyond 64 bits, or not a number, gives 0).
  explicit Tsc1DLutT(const Tsc1DLut &source);
  ~Tsc1DLutT() override;

  void *selectChannel(std::int32_t channel) override;
  void read(std::istream &stream) override;
  void print(std::ostream &stream) const override;
  std::int32_t getPrecision() const override;

  T *channel(std::int32_t index) const { return static_cast<T *>(tables[index]); }

 private:
  void release();
  // A pointer array and owned, zeroed channel tables for the counts.
  void allocateOwned(std::int32_t channels, std::int32_t entries);
};

extern template class Tsc1DLutT<unsigned char>;
extern template class Tsc1DLutT<short>;
extern template class Tsc1DLutT<std::int32_t>;
extern template class Tsc1DLutT<float>;
extern template class Tsc1DLutT<double>;
extern template class Tsc1DLutT<signed char>;
extern template class Tsc1DLutT<unsigned short>;
extern template class Tsc1DLutT<std::uint32_t>;
