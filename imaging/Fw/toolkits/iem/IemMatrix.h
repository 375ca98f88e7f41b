// The handle of a small dense matrix of doubles: copies share the body,
// clone copies it. It mixes the channels of images (one row per output
// plane, one column per input plane), multiplies and inverts.
#pragma once

#include <cassert>
#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemImage.h"
#include "IemMatrixData.h"

class IemMatrix {
 public:
  // With `values`, rows x cols doubles in row order; otherwise undefined
  // elements.
  IemMatrix(std::int32_t rows, std::int32_t cols, const double *values = nullptr);
  // The n x n identity.
  explicit IemMatrix(std::int32_t n);
  IemMatrix(const IemMatrix &other) = default;
  IemMatrix &operator=(const IemMatrix &other) = default;
  virtual ~IemMatrix();

  // out plane j = sum over i of M(j, i) * in plane i, per pixel in double,
  // stored clamped (byte, short truncated; float rounded). `in` must have
  // out's element type ("Type mismatch"), cols planes ("Depth mismatch"),
  // and out's size ("Dimension mismatch"); out needs rows planes. All
  // outputs of a pixel are computed before any is stored, so out may be
  // in. Returns out; a failure writes nothing.
  virtual IemImage &apply(const IemImage &in, IemImage &out) const;
  // out = other * this, for square operands of one size ("Dimension
  // mismatch" otherwise). Returns out.
  virtual IemMatrix &multiply(const IemMatrix &other, IemMatrix &out) const;

  std::int32_t getRows() const { return body->getRows(); }
  std::int32_t getCols() const { return body->getCols(); }
  // Debug builds assert the row.
  double *getRow(std::int32_t r) const {
    assert(r >= 0 && r < getRows());
    return body->getRow(r);
  }
  IemMatrix clone() const;
  // A new matrix; "matrix is non-square (RxC)" or, for a column of zeros,
  // "matrix is singular" (both "Unspecified error") otherwise. A zero pivot
  // does not fail: it is replaced by 2^-23, which gives very large elements.
  IemMatrix inverse() const;

  IemMatrixData *getBody() const { return body.get(); }

 private:
  explicit IemMatrix(IemMatrixData *data) : body(data) {}

  DroskSmartPtr<IemMatrixData> body;
};
