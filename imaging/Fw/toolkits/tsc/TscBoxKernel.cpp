/*
 * Implements a constant kernel as the product of two constant vectors, so its value is stored only
 * through them. Printing recovers the value from one coefficient, and reading resizes the vectors
 * before it fills them again.
 */
#include "TscBoxKernel.h"

#include <cmath>
#include <vector>

TscBoxKernel::TscBoxKernel(std::int32_t width_, std::int32_t height_, double value)
    : TscSeparableKernel(width_, height_, nullptr, nullptr) {
  setValue(width_, height_, value);
}

TscBoxKernel::~TscBoxKernel() = default;

void TscBoxKernel::setValue(std::int32_t w, std::int32_t h, double value) {
  // The vertical factor carries the sign. For -9 on 3 x 3, p = 3 and q = -3, so the vectors hold 1
  // and -1 and each coefficient is -1, which is -9 / 9. The test for 0 avoids 0 / 0.
  const double p = std::sqrt(std::fabs(value));
  const double q = p == 0.0 ? 0.0 : value / p;
  const std::vector<double> horizontal(static_cast<std::size_t>(w), p / w);
  const std::vector<double> vertical(static_cast<std::size_t>(h), q / h);
  setVectors(horizontal.data(), vertical.data());
}

std::ostream &TscBoxKernel::print(std::ostream &stream) const {
  return printSizes(stream << "TscBoxKernel[") << "v=" << static_cast<double>(width) * height * getKernel()[0] << "]";
}

std::istream &TscBoxKernel::read(std::istream &stream) {
  std::int32_t w = -1, h = -1;
  if (!readSizes(stream, w, h)) return stream;
  skipCharacters(stream, 3);
  double value = 0.0;
  stream >> value;
  // Nothing in the kernel has changed up to here, so a refused text leaves it as it was.
  if (!stream || !textSizesAllowed(w, h, false)) {
    failStream(stream);
    return stream;
  }
  setSize(w, h, nullptr);
  resizeVectors();
  setValue(w, h, value);
  skipCharacters(stream, 1);
  return stream;
}
