#include "IemKernelPlane.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "iemArithmeticRules.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

namespace iem_kernel_plane {

std::int32_t oddChecked(std::int32_t rows, std::int32_t cols) {
  if (rows % 2 == 0 || cols % 2 == 0)
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("attempt to construct an IemKernelPlane with an even dimension %dx%d", rows, cols),
                   "IemKernelPlane", __LINE__);
  return rows;
}

// Index x of a line of n elements mirrored about its ends (the end itself
// not repeated); the kernel size checks keep x within one reflection.
inline std::int32_t mirrored(std::int32_t x, std::int32_t n) {
  if (x < 0) return -x;
  if (x > n - 1) return 2 * (n - 1) - x;
  return x;
}

// The rows of the plane that the kernel covers, each widened by hc mirrored
// elements on both sides, so that the sums need no border tests. Row l of
// the window holds input row j - hr + l for output row j.
template <class T>
class RowWindow {
 public:
  RowWindow(const IemTPlane<T> &in, std::int32_t kernelRows, std::int32_t kernelCols)
      : in_(in),
        cols_(in.getCols()),
        hc_(kernelCols / 2),
        width_(static_cast<std::size_t>(cols_) + static_cast<std::size_t>(kernelCols) - 1),
        storage_(width_ * static_cast<std::size_t>(kernelRows)),
        rows_(static_cast<std::size_t>(kernelRows)) {
    for (std::size_t l = 0; l < rows_.size(); ++l) rows_[l] = storage_.data() + l * width_ + hc_;
  }

  // The oldest buffer becomes the newest and receives input row `row`.
  void push(std::int32_t row) {
    std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
    T *target = rows_.back();
    const T *source = in_.getRow(row);
    std::copy(source, source + cols_, target);
    for (std::int32_t i = 1; i <= hc_; ++i) {
      target[-i] = target[i];
      target[cols_ - 1 + i] = target[cols_ - 1 - i];
    }
  }

  // Position k of window row l (k from -hc to cols + hc - 1).
  const T *row(std::size_t l) const { return rows_[l]; }

 private:
  const IemTPlane<T> &in_;
  std::int32_t cols_;
  std::int32_t hc_;
  std::size_t width_;
  std::vector<T> storage_;
  std::vector<T *> rows_;
};

}  // namespace iem_kernel_plane

IemKernelPlane::IemKernelPlane(std::int32_t rows, std::int32_t cols, const double *values)
    : IemTPlane<float>(iem_kernel_plane::oddChecked(rows, cols), cols) {
  if (values == nullptr) return;
  float *weights = getData();
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  for (std::size_t i = 0; i < count; ++i) weights[i] = static_cast<float>(values[i]);
}

IemKernelPlane::~IemKernelPlane() = default;

float IemKernelPlane::getSum() const {
  if (getRows() == 0) return 1.0f;
  float sum = 0.0f;
  for (std::int32_t l = 0; l < getRows(); ++l) {
    const float *row = getRow(l);
    for (std::int32_t m = 0; m < getCols(); ++m) sum = sum + row[m];
  }
  if (sum == 0.0f || sum < 0.0f) return 1.0f;
  return sum;
}

IemPlane IemKernelPlane::convolve(const IemPlane &in) const { return ::convolve(in, *this); }

template <class T>
IemTPlane<T> convolve(const IemTPlane<T> &in, IemTPlane<T> out, const IemKernelPlane &kernel) {
  const std::int32_t rows = in.getRows(), cols = in.getCols();
  const std::int32_t kernelRows = kernel.getRows(), kernelCols = kernel.getCols();
  if (kernelRows > rows || kernelCols > cols)
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("Convolution kernel is too large (%dx%d) for plane (%dx%d)", kernelRows, kernelCols,
                             rows, cols),
                   "IemKernelPlane", __LINE__);
  if (out.getRows() != rows || out.getCols() != cols)
    throw IemError(IemErrDimensionMismatch,
                   iemFormat("in: (%dx%d), out: (%dx%d)", rows, cols, out.getRows(), out.getCols()),
                   "IemKernelPlane", __LINE__);
  const double factor = 1.0 / static_cast<double>(kernel.getSum());
  const std::int32_t hr = kernelRows / 2, hc = kernelCols / 2;

  iem_kernel_plane::RowWindow<T> window(in, kernelRows, kernelCols);
  // Row starts held locally, so the sums read no handle or table.
  std::vector<const float *> weights(static_cast<std::size_t>(kernelRows));
  for (std::int32_t l = 0; l < kernelRows; ++l) weights[static_cast<std::size_t>(l)] = kernel.getRow(l);
  std::vector<const T *> sources(static_cast<std::size_t>(kernelRows));
  // Rows -hr .. hr - 1 (mirrored) before the first output row loads row hr.
  for (std::int32_t r = -hr; r < hr; ++r) window.push(iem_kernel_plane::mirrored(r, rows));
  for (std::int32_t j = 0; j < rows; ++j) {
    window.push(iem_kernel_plane::mirrored(j + hr, rows));
    for (std::size_t l = 0; l < sources.size(); ++l) sources[l] = window.row(l) - hc;
    T *target = out.getRow(j);
    for (std::int32_t k = 0; k < cols; ++k) {
      double sum = 0.0;
      for (std::size_t l = 0; l < sources.size(); ++l) {
        const T *source = sources[l] + k;
        const float *weight = weights[l];
        for (std::int32_t m = 0; m < kernelCols; ++m)
          sum += static_cast<double>(source[m]) * static_cast<double>(weight[m]);
      }
      const double value = sum * factor;
      if constexpr (std::is_same_v<T, float>) {
        target[k] = iem_arithmetic::stored<float>(value);
      } else if constexpr (std::is_same_v<T, short>) {
        target[k] = iemClampToShort(static_cast<float>(value));
      } else {
        target[k] = iemClampToByte(static_cast<float>(value));
      }
    }
  }
  return out;
}

IemPlane convolve(const IemPlane &in, const IemKernelPlane &kernel) {
  return iem_arithmetic::newResult(
      in, [&kernel](const auto &typed, auto out) { return convolve(typed, out, kernel); }, "IemKernelPlane",
      __LINE__);
}

template IemTPlane<unsigned char> convolve(const IemTPlane<unsigned char> &, IemTPlane<unsigned char>,
                                           const IemKernelPlane &);
template IemTPlane<short> convolve(const IemTPlane<short> &, IemTPlane<short>, const IemKernelPlane &);
template IemTPlane<float> convolve(const IemTPlane<float> &, IemTPlane<float>, const IemKernelPlane &);
