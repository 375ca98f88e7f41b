// The one-dimensional look-up table of one element type T. Built here for
// signed 16-bit samples (the tone tables of the pedestal filter), single
// floats (the noise tables of the pyramid noise reduction) and doubles (the
// noise table of adaptive sharpening).
#pragma once

#include <cstdint>

#include "Tsc1DLut.h"

template <class T>
class Tsc1DLutT : public Tsc1DLut {
 public:
  // How a constructor treats the caller's entries.
  enum Mode : std::int32_t { adopt = 0, copy = 1, borrow = 2 };

  // channels x entries values laid channel after channel: adopted (channel
  // i at block + i x entries, freed once), copied per channel, or borrowed.
  Tsc1DLutT(T *block, std::int32_t channels, std::int32_t entries, std::int32_t mode);
  // A copy of every entry, owned.
  Tsc1DLutT(const Tsc1DLutT &other);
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

extern template class Tsc1DLutT<short>;
extern template class Tsc1DLutT<float>;
extern template class Tsc1DLutT<std::int32_t>;
extern template class Tsc1DLutT<double>;
