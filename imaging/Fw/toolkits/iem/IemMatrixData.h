// The counted body of a matrix of doubles: rows x cols elements in one
// row-major block, with a table of row starts.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"

class IemMatrixData : public DroskRefCount<DroskMutex> {
 public:
  // With `values`, rows x cols doubles copied in row order; otherwise the
  // elements are undefined. Negative sizes fail as an allocation of
  // impossible length.
  IemMatrixData(std::int32_t rows, std::int32_t cols, const double *values = nullptr);
  IemMatrixData(const IemMatrixData &) = delete;
  IemMatrixData &operator=(const IemMatrixData &) = delete;
  virtual ~IemMatrixData();
  // A body of the same shape with a copy of the elements in its own block.
  virtual IemMatrixData *clone() const;
  virtual IemMatrixData *copy() const { return clone(); }
  virtual void fill(double value);
  virtual void print() const {}

  double *getRow(std::int32_t i) const { return rowTable[i]; }
  std::int32_t getRows() const { return rows; }
  std::int32_t getCols() const { return cols; }

 private:
  std::int32_t rows;
  std::int32_t cols;
  double **rowTable;
};
