/*
 * Keeps a kernel as one full array that the base class owns. Construction checks and copies the
 * caller's coefficients, while reading checks the sizes in the text, installs a zeroed array and
 * fills it in place. Normalizing changes that same array.
 */
#include "TscGeneralKernel.h"

#include <algorithm>

#include "tscBadValue.h"

namespace tsc_general_kernel {

std::size_t countOf(std::int32_t w, std::int32_t h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

// The sizes are checked before anything is allocated.
double *copiedValues(std::int32_t w, std::int32_t h, const double *values) {
  // Runs while the base class's argument is being evaluated, so a bad kernel throws before there
  // is an array to free. The copy then belongs to TscKernel, which deletes it.
  if (w < 0 || h < 0) throw tscBadValue("Kernel size is negative", "TscKernel", 70);
  if (values == nullptr)
    throw tscBadValue("TscGeneralKernel must be constructed with a non-null kernel", "TscGeneralKernel", 68);
  if (w == 0 || h == 0)
    throw tscBadValue("TscGeneralKernel must be constructed with a positive width and height", "TscGeneralKernel", 72);
  double *array = new double[countOf(w, h)];
  std::copy(values, values + countOf(w, h), array);
  return array;
}

}  // namespace tsc_general_kernel

TscGeneralKernel::TscGeneralKernel(std::int32_t width_, std::int32_t height_, const double *values)
    : TscKernel(width_, height_, tsc_general_kernel::copiedValues(width_, height_, values)) {}

TscGeneralKernel::~TscGeneralKernel() = default;

void TscGeneralKernel::normalize() {
  double *k = storedKernel();
  const std::size_t n = tsc_general_kernel::countOf(width, height);
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += k[i];
  // A kernel whose coefficients cancel out, such as {1,-1}, cannot be scaled to a sum of 1 and
  // stays unchanged. Otherwise {1,1,1,1} becomes four times 0.25.
  if (sum == 0.0) return;
  const double factor = 1.0 / sum;
  for (std::size_t i = 0; i < n; ++i) k[i] *= factor;
}

std::ostream &TscGeneralKernel::print(std::ostream &stream) const {
  stream << "TscGeneralKernel[w=" << width << ", h=" << height << ", k={";
  const double *k = storedKernel();
  const std::size_t n = tsc_general_kernel::countOf(width, height);
  for (std::size_t i = 0; i < n && k != nullptr; ++i) {
    if (i != 0) stream << ',';
    stream << k[i];
  }
  return stream << "}]";
}

std::istream &TscGeneralKernel::read(std::istream &stream) {
  std::int32_t w = -1, h = -1;
  if (!readSizes(stream, w, h)) return stream;
  skipCharacters(stream, 4);
  // The sizes come from the text, so they are limited before they decide an allocation.
  if (!stream || !textSizesAllowed(w, h, true)) {
    failStream(stream);
    return stream;
  }
  const std::size_t n = tsc_general_kernel::countOf(w, h);
  // The array starts zeroed, so when the text breaks off, the coefficients not reached are 0.
  setSize(w, h, new double[n]());
  double *k = storedKernel();
  char separator = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!(stream >> k[i]) || !(stream >> separator)) return stream;
  skipCharacters(stream, 1);
  return stream;
}
