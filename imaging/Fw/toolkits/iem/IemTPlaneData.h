// The plane body of one element type (unsigned char, short or float).
#pragma once

#include <cstdint>

#include "IemElement.h"
#include "IemPlaneData.h"

template <class T>
class IemTPlaneData : public IemPlaneData {
 public:
  // Over `block` when given (rows x cols consecutive elements, deleted with
  // the body only when `owns`); otherwise over a new owned block. Negative
  // sizes fail as an allocation of impossible length.
  IemTPlaneData(std::int32_t rows, std::int32_t cols, T *block, bool owns);
  ~IemTPlaneData() override;

  IemPlaneData *clone() const override { return duplicate(); }
  void fill(double value) override;
  double getValue(std::int32_t row, std::int32_t col) const override;
  void setValue(std::int32_t row, std::int32_t col, double value) override;
  void print() const override;
  void reallocate(std::int32_t rows, std::int32_t cols) override;
  void freeData() override;
  bool isValid() const override { return rows != 0 && cols != 0; }
  // A body of the same size that owns a copy of the elements.
  virtual IemTPlaneData *duplicate() const;

  T *getRow(std::int32_t row) const { return rowTable[row]; }
  T *getData() const { return rowTable == nullptr ? nullptr : rowTable[0]; }
  bool ownsElements() const { return owns; }

 private:
  void allocate(T *block);

  T **rowTable = nullptr;
  bool owns = true;
};

extern template class IemTPlaneData<unsigned char>;
extern template class IemTPlaneData<short>;
extern template class IemTPlaneData<float>;
