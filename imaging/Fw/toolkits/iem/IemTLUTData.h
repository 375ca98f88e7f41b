// The body of a table of one element type (unsigned char, short or float).
// Values stored into entries follow the element rule: byte and short keep
// the low bits of the value truncated toward zero (300.5 gives 44 in a
// byte table), float takes the nearest single.
#pragma once

#include <cassert>
#include <cstdint>

#include "IemMemMgr.h"
#include "IemTLUTDataBase.h"

template <class T>
class IemTLUTData : public IemTLUTDataBase {
 public:
  // A ramp: entry i is start + i * step. Float entries accumulate the step
  // in double and round each entry to single; byte and short convert start
  // and step first and add in T, wrapping around. A negative size fails as
  // an allocation of impossible length.
  IemTLUTData(std::int32_t size, std::int32_t offset, double start, double step);
  // The float table's entries converted to T, same size and offset.
  explicit IemTLUTData(const IemTLUTData<float> &source);
  ~IemTLUTData() override;

  void setFromArray(const IemLinearArrayData &array) override;
  void fill(float value) override;
  IemTLUTDataBase *clone() const override { return duplicate(); }
  double getValue(std::int32_t x) const override { return static_cast<double>(at(x)); }
  void setValue(std::int32_t x, float value) override;
  void invert() override;
  virtual IemTLUTData *duplicate() const;

  const T *getEntries() const { return entries; }
  // The entry of input x is biased[x]: the offset is taken out of the
  // address once, not out of every look-up.
  const T *getBiased() const { return biased; }
  T &at(std::int32_t x) const {
    assert(x >= offset && x - offset < size);
    return entries[x - offset];
  }

  std::int32_t memoryPolicy = IemMemMgr::kAdopt;

 private:
  struct Copying {};
  // A copy of the entries (duplicate).
  IemTLUTData(const IemTLUTData &other, Copying);
  void allocate();

  T *entries = nullptr;
  T *biased = nullptr;
};

extern template class IemTLUTData<unsigned char>;
extern template class IemTLUTData<short>;
extern template class IemTLUTData<float>;
