/*
 * Stores a kernel as two vectors and multiplies them out into the full array when the base class
 * asks for it. Replacing the vectors, normalising them and reading new ones from text all drop the
 * cached array by calling setSize with a null array, so the next request is computed from the
 * current vectors. The sizes live in the base class and must be stored before resizeVectors runs,
 * because the vectors take their lengths from them.
 */
#include "TscSeparableKernel.h"

#include <algorithm>

#include "tscBadValue.h"

namespace tsc_separable_kernel {

// Sum in index order; multiplied by the reciprocal unless it is 0.
void normalizeVector(std::vector<double> &values) {
  // For {1, 2, 1} the sum is 4 and the values become 0.25, 0.5, 0.25. Returning on a zero sum
  // avoids an infinite factor.
  double sum = 0.0;
  for (double v : values) sum += v;
  if (sum == 0.0) return;
  const double factor = 1.0 / sum;
  for (double &v : values) v *= factor;
}

void printVector(std::ostream &stream, const std::vector<double> &values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) stream << ',';
    stream << values[i];
  }
}

// Each number followed by its one separator character.
bool readVector(std::istream &stream, std::vector<double> &values) {
  // The separator after the last number is the closing brace, so the caller goes on behind it.
  char separator = 0;
  for (double &v : values)
    if (!(stream >> v) || !(stream >> separator)) return false;
  return true;
}

}  // namespace tsc_separable_kernel

TscSeparableKernel::TscSeparableKernel(std::int32_t width_, std::int32_t height_, const double *hk_, const double *vk_)
    : TscKernel(width_, height_, nullptr) {
  // The base constructor has already thrown for a negative size, which leaves 0 to refuse here.
  if (width_ == 0 || height_ == 0)
    throw tscBadValue("TscSeparableKernel must be constructed with positive width and height", "TscSeparableKernel",
                      87);
  resizeVectors();
  if (hk_ != nullptr) std::copy(hk_, hk_ + width, hk.begin());
  if (vk_ != nullptr) std::copy(vk_, vk_ + height, vk.begin());
}

TscSeparableKernel::~TscSeparableKernel() = default;

void TscSeparableKernel::resizeVectors() {
  hk.assign(static_cast<std::size_t>(width), 0.0);
  vk.assign(static_cast<std::size_t>(height), 0.0);
}

void TscSeparableKernel::setVectors(const double *hk_, const double *vk_) {
  if (hk_ != nullptr) std::copy(hk_, hk_ + width, hk.begin());
  if (vk_ != nullptr) std::copy(vk_, vk_ + height, vk.begin());
  setSize(width, height, nullptr);
}

void TscSeparableKernel::normalize() {
  tsc_separable_kernel::normalizeVector(hk);
  tsc_separable_kernel::normalizeVector(vk);
  setSize(width, height, nullptr);
}

double *TscSeparableKernel::computeKernel() const {
  double *array = new double[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)];
  for (std::int32_t j = 0; j < height; ++j)
    for (std::int32_t i = 0; i < width; ++i) array[static_cast<std::size_t>(j) * width + i] = vk[j] * hk[i];
  return array;
}

std::ostream &TscSeparableKernel::printSizes(std::ostream &stream) const {
  return stream << "w=" << width << ", h=" << height << ", ";
}

std::ostream &TscSeparableKernel::print(std::ostream &stream) const {
  printSizes(stream << "TscSeparableKernel[") << "hk={";
  tsc_separable_kernel::printVector(stream, hk);
  stream << "}, vk={";
  tsc_separable_kernel::printVector(stream, vk);
  return stream << "}]";
}

std::istream &TscSeparableKernel::read(std::istream &stream) {
  std::int32_t w = -1, h = -1;
  if (!readSizes(stream, w, h)) return stream;
  // Five characters make up ", hk={" once its space is left out, since white space is skipped and
  // not counted.
  skipCharacters(stream, 5);
  if (!stream || !textSizesAllowed(w, h, false)) {
    failStream(stream);
    return stream;
  }
  setSize(w, h, nullptr);
  resizeVectors();
  char close = 0;
  if (!tsc_separable_kernel::readVector(stream, hk)) return stream;
  skipCharacters(stream, 5);
  if (!tsc_separable_kernel::readVector(stream, vk) || !readSeparator(stream, close) || close != ']')
    failStream(stream);
  return stream;
}
