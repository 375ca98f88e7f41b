// The counted body of a plane: rows x cols elements of one type in one
// contiguous row-major block, with a table of row starts. Handles
// (IemPlane, IemTPlane<T>) share it; the last one released deletes it.
#pragma once

#include <cstdint>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "IemType.h"

class IemPlaneData : public DroskRefCount<DroskMutex> {
 public:
  IemPlaneData(const IemPlaneData &) = delete;
  IemPlaneData &operator=(const IemPlaneData &) = delete;

  // A deep copy.
  virtual IemPlaneData *clone() const = 0;
  virtual ~IemPlaneData();
  // Every element becomes the value stored by the element rule.
  virtual void fill(double value) = 0;
  virtual double getValue(std::int32_t row, std::int32_t col) const = 0;
  virtual void setValue(std::int32_t row, std::int32_t col, double value) = 0;
  // Debug dump to standard output.
  virtual void print() const {}
  // New owned elements of the new size, contents undefined.
  virtual void reallocate(std::int32_t rows, std::int32_t cols) = 0;
  // Drops the elements (deleting them when owned); rows and cols become 0.
  virtual void freeData() = 0;
  // True when rows and cols are both non-zero.
  virtual bool isValid() const = 0;

  const IemType &getType() const { return *type; }
  std::int32_t getRows() const { return rows; }
  std::int32_t getCols() const { return cols; }

 protected:
  IemPlaneData(const IemType &type_, std::int32_t rows_, std::int32_t cols_)
      : type(&type_), rows(rows_), cols(cols_) {}

  // Always the process-wide descriptor of the element type.
  const IemType *type;
  std::int32_t rows;
  std::int32_t cols;
};

// The body of a byte, short or float plane (by the descriptor's code) over
// `block` when given (deleted with the body only when `owns`), or over a new
// owned block. Any other code throws "Unsupported pixel type".
IemPlaneData *iemNewPlaneData(const IemType &type, std::int32_t rows, std::int32_t cols, void *block, bool owns);
