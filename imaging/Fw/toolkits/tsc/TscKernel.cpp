/*
 * Holds what kernels share: the sizes, the full coefficient array, the choice of a kernel class
 * and the reading of kernels from text. The array may be absent until getKernel asks the subclass
 * to compute it, after which it is kept until setSize or the destructor frees it. makeKernel picks
 * the class from the coefficients, trying separable, then box, then general. The stream operators
 * pick it from the class name, create a small kernel with getObject and let its read replace the
 * contents.
 */
#include "TscKernel.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "TscBoxKernel.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"
#include "tscBadValue.h"

namespace tsc_kernel {

// The one lock under which any kernel builds its full array.
DroskProcessWide<DroskMutex> arrayLock;

// Splits the kernel into hk x vk around a pivot: the centre, or the first
// coefficient that is not 0 when the centre is 0. False as soon as one
// product misses its coefficient by the tolerance or more.
bool findSeparableFactors(std::int32_t w, std::int32_t h, const double *k, double tolerance, double *hk, double *vk) {
  // For the rows {1,2,1}, {2,4,2}, {1,2,1} the pivot is 4 and s is 2. The middle column over 2
  // gives vk = {1,2,1}, and the middle row over vk[1] = 2 gives hk = {1,2,1}, whose products
  // restore all nine values.
  std::int32_t pivotRow = h / 2, pivotColumn = w / 2;
  double pivot = k[pivotRow * w + pivotColumn];
  if (pivot == 0.0) {
    std::int32_t found = -1;
    for (std::int32_t i = 0; i < w * h && found < 0; ++i)
      if (k[i] != 0.0) found = i;
    // A kernel of zeros has no pivot to divide by, yet counts as separable with zero factors.
    if (found < 0) {
      std::fill(hk, hk + w, 0.0);
      std::fill(vk, vk + h, 0.0);
      return true;
    }
    pivotRow = found / w;
    pivotColumn = found % w;
    pivot = k[found];
  }
  const double s = std::sqrt(std::fabs(pivot));
  for (std::int32_t j = 0; j < h; ++j) vk[j] = (1.0 / s) * k[j * w + pivotColumn];
  for (std::int32_t i = 0; i < w; ++i) {
    hk[i] = k[pivotRow * w + i] / vk[pivotRow];
    for (std::int32_t j = 0; j < h; ++j)
      if (!(std::fabs(hk[i] * vk[j] - k[j * w + i]) < tolerance)) return false;
  }
  return true;
}

// Every coefficient within the tolerance of the first (a not-a-number
// coefficient fails).
bool isConstantKernel(std::int32_t w, std::int32_t h, const double *k, double tolerance, double &value) {
  if (w < 1 || h < 1 || k == nullptr) return false;
  // Coefficients are compared with the first, not with each other, so two of them may differ by
  // almost twice the tolerance. The value is set even when the result is false.
  value = k[0];
  for (std::int64_t i = static_cast<std::int64_t>(w) * h - 1; i >= 1; --i)
    if (!(std::fabs(k[i] - value) < tolerance)) return false;
  return true;
}

}  // namespace tsc_kernel

TscKernel::TscKernel(std::int32_t width_, std::int32_t height_, double *array) {
  if (width_ < 0 || height_ < 0) {
    // The kernel owns the array from the call on, and no destructor runs after a throwing
    // constructor, so the array is freed here.
    delete[] array;
    throw tscBadValue("Kernel size is negative", "TscKernel", 70);
  }
  width = width_;
  height = height_;
  kernelArray.store(array, std::memory_order_release);
}

TscKernel::~TscKernel() { delete[] kernelArray.exchange(nullptr); }

void TscKernel::setSize(std::int32_t width_, std::int32_t height_, double *array) {
  // Ends the life of the array that getKernel handed out earlier, so callers must not keep that
  // pointer across a resize.
  delete[] kernelArray.exchange(nullptr);
  width = width_;
  height = height_;
  kernelArray.store(array, std::memory_order_release);
}

const double *TscKernel::getKernel() const {
  // Once the array exists, this acquire load pairs with the release store and readers take no
  // lock.
  double *array = kernelArray.load(std::memory_order_acquire);
  if (array != nullptr) return array;
  DroskMutexLock lock(&tsc_kernel::arrayLock.get());
  // Another thread may have built the array while this one waited for the lock. Without the second
  // look it would be built twice and the first copy lost.
  array = kernelArray.load(std::memory_order_acquire);
  if (array == nullptr) {
    array = computeKernel();
    kernelArray.store(array, std::memory_order_release);
  }
  return array;
}

bool TscKernel::isIdentity() const {
  const double *k = getKernel();
  if (k == nullptr) return false;
  // For even sizes the centre is the later of the middle cells: 4 x 3 gives 1 * 4 + 2 = 6.
  const std::int64_t centre = static_cast<std::int64_t>(height / 2) * width + width / 2;
  const double one = 1.0;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(width) * height; ++i) {
    if (i == centre) {
      // The centre must be 1.0 bit for bit, with no tolerance. The other cells may be 0 of either
      // sign.
      if (std::memcmp(&k[i], &one, sizeof one) != 0) return false;
    } else if (!(k[i] == 0.0)) {
      return false;
    }
  }
  return true;
}

ConstDroskSmartPtr<TscKernel> TscKernel::makeKernel(std::int32_t width, std::int32_t height, const double *values,
                                                    double tolerance) {
  if (width <= 0 || height <= 0)
    throw tscBadValue("The width and height used in TscKernel::makeKernel must be positive", "TscKernel", 134);
  if (values == nullptr) throw tscBadValue("Kernel used in TscKernel::makeKernel must not be null", "TscKernel", 139);
  std::vector<double> hk(static_cast<std::size_t>(width)), vk(static_cast<std::size_t>(height));
  // This test comes first, so a kernel of equal values usually becomes separable too: four 4s on 2
  // x 2 split into {2,2} and {2,2}.
  if (tsc_kernel::findSeparableFactors(width, height, values, tolerance, hk.data(), vk.data()))
    return ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(width, height, hk.data(), vk.data()));
  double value = 0.0;
  // Reached by kernels that are nearly constant. With tolerance 0.05, the rows {1,1.04}, {1.04,1}
  // fail above because 1.04 * 1.04 misses 1 by 0.08, but lie within 0.04 of the first, so they
  // become a box of value 4.
  if (tsc_kernel::isConstantKernel(width, height, values, tolerance, value))
    return ConstDroskSmartPtr<TscKernel>(new TscBoxKernel(width, height, value * width * height));
  return ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(width, height, values));
}

TscKernel *TscKernel::getObject(const std::string &className) {
  // Each object is a 1 x 1 kernel of value 1, there for read to overwrite. The caller owns the raw
  // pointer.
  const double one = 1.0;
  if (className == "TscSeparableKernel") return new TscSeparableKernel(1, 1, &one, &one);
  if (className == "TscGeneralKernel") return new TscGeneralKernel(1, 1, &one);
  if (className == "TscBoxKernel") return new TscBoxKernel(1, 1, 1.0);
  throw tscBadValue("Class " + className + " is not implemented in TscKernel::getObject", "TscKernel", 205);
}

bool TscKernel::readSizes(std::istream &stream, std::int32_t &w, std::int32_t &h) {
  w = h = -1;
  char c = 0;
  // Skips everything up to the first equals sign, so it does not matter whether the class name has
  // been consumed already.
  while (stream.get(c) && c != '=') {
  }
  if (!stream) return false;
  stream >> w;
  // Passes the comma, the h and the equals sign.
  skipCharacters(stream, 3);
  stream >> h;
  return static_cast<bool>(stream);
}

void TscKernel::skipCharacters(std::istream &stream, std::int32_t n) {
  char c = 0;
  // Formatted extraction passes over white space without counting it, so n is the number of
  // visible characters. They are not compared with anything.
  for (std::int32_t i = 0; i < n && stream; ++i) stream >> c;
}

bool TscKernel::readSeparator(std::istream &stream, char &c) { return static_cast<bool>(stream >> c); }

bool TscKernel::textSizesAllowed(std::int32_t w, std::int32_t h, bool fullArray) {
  // The sides are limited on their own first. The product, taken in 64 bits, matters only to a
  // kernel that stores every coefficient.
  if (w <= 0 || h <= 0 || w > kMaxTextSide || h > kMaxTextSide) return false;
  return !fullArray || static_cast<std::int64_t>(w) * h <= kMaxTextCoefficients;
}

namespace tsc_kernel {

// The class name before '[', cut at its first blank; a name longer than
// any kernel class ends the read.
bool readClassName(std::istream &stream, std::string &name) {
  constexpr std::size_t kLongestName = 64;
  std::string text;
  char c = 0;
  while (stream.get(c) && c != '[') {
    // A name of 64 characters still passes; one more stops the read, so text without a bracket is
    // not collected without end.
    if (text.size() >= kLongestName) return false;
    text.push_back(c);
  }
  if (!stream) return false;
  const std::size_t blank = text.find_first_of(" \t\n\r\f\v");
  name = text.substr(0, blank);
  return true;
}

template <class Pointer>
std::istream &readKernel(std::istream &stream, Pointer &kernel) {
  kernel.release();
  stream >> std::ws;
  // No class name known to getObject starts with N, so one character tells the null form apart.
  if (stream.peek() == 'N') {
    char null[4];
    stream.read(null, 4);
    if (!stream || std::string(null, 4) != "NULL") stream.setstate(std::ios::failbit);
    return stream;
  }
  std::string name;
  if (!readClassName(stream, name) || name.empty()) {
    stream.setstate(std::ios::failbit);
    return stream;
  }
  try {
    DroskSmartPtr<TscKernel> made(TscKernel::getObject(name));
    // The pointer is set before the contents are read, so after a failed read it can hold a partly
    // read kernel. The stream's state tells whether to use it.
    kernel = made;
    made->read(stream);
  } catch (...) {
    // An unknown class name or another exception becomes a failed stream, and this replaces the
    // other state bits.
    stream.clear(std::ios::failbit);
  }
  return stream;
}

}  // namespace tsc_kernel

std::istream &operator>>(std::istream &stream, DroskSmartPtr<TscKernel> &kernel) {
  return tsc_kernel::readKernel(stream, kernel);
}

std::istream &operator>>(std::istream &stream, ConstDroskSmartPtr<TscKernel> &kernel) {
  // Reading changes the kernel, so it goes through a mutable pointer, and the result is assigned
  // even when the stream has failed.
  DroskSmartPtr<TscKernel> local;
  tsc_kernel::readKernel(stream, local);
  kernel = local;
  return stream;
}
