// A two-dimensional convolution kernel of double coefficients, shared as a
// counted constant (ConstDroskSmartPtr<TscKernel>) by the filtering
// operations and their kernel attributes. Three kinds exist: separable (a
// horizontal and a vertical vector), box (a separable kernel whose
// coefficients are all equal) and general (the full array). Each has a
// one-line text form that saved operation graphs carry.
//
// Coefficient (i, j), column i of row j, lies at j x width + i of the full
// array. The centre is (width / 2, height / 2). Separable and box kernels
// build the full array only when asked for it, once, and drop it whenever
// their sizes or vectors change.
#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class TscKernel : public DroskRefCount<DroskMutex> {
 public:
  TscKernel(const TscKernel &) = delete;
  TscKernel &operator=(const TscKernel &) = delete;
  virtual ~TscKernel();

  // Scales the coefficients to sum 1 (separable kinds: each vector on its
  // own); a zero sum leaves them as they are.
  virtual void normalize() = 0;
  virtual bool isSeparable() const = 0;
  // The centre coefficient is exactly 1.0 and every other one is 0.
  virtual bool isIdentity() const;
  virtual std::ostream &print(std::ostream &stream) const = 0;
  // Replaces the kernel by the rest of its text form (after the class name
  // and '['); malformed text shows only in the stream's state.
  virtual std::istream &read(std::istream &stream) = 0;

  std::int32_t getWidth() const { return width; }
  std::int32_t getHeight() const { return height; }
  // The width x height coefficients, built on first use.
  const double *getKernel() const;

  // The cheapest kind that reproduces the row-major values within the
  // tolerance: separable, else box, else general. TscError for a size that
  // is not positive or missing values.
  static ConstDroskSmartPtr<TscKernel> makeKernel(std::int32_t width, std::int32_t height, const double *values,
                                                  double tolerance);
  // A new 1 x 1 kernel of the named class (case matters); TscError for a
  // name that is none of "TscSeparableKernel", "TscGeneralKernel" and
  // "TscBoxKernel".
  static TscKernel *getObject(const std::string &className);

  // The largest side, and coefficient count, that a kernel read from text
  // may have: the text comes from saved graphs and must not decide how much
  // memory is taken.
  static constexpr std::int32_t kMaxTextSide = 4096;
  static constexpr std::int64_t kMaxTextCoefficients = 1 << 20;

 protected:
  // TscError for a negative size; the array (which may be null) is adopted
  // also when the constructor throws.
  TscKernel(std::int32_t width, std::int32_t height, double *array);

  // Frees the current array, stores the sizes and adopts the array (null
  // drops the cache).
  void setSize(std::int32_t width, std::int32_t height, double *array);
  // A new array of the full kernel; null when the kind always holds one.
  virtual double *computeKernel() const = 0;
  // The array when one exists, without building it.
  double *storedKernel() const { return kernelArray.load(std::memory_order_acquire); }

  // Text helpers of the readers. The common start: characters up to '=',
  // the width, three characters (", h="), the height; false once the
  // stream has failed.
  static bool readSizes(std::istream &stream, std::int32_t &w, std::int32_t &h);
  // Reads and drops n characters (white space skipped before each).
  static void skipCharacters(std::istream &stream, std::int32_t n);
  // Reads the character after a number; false when none could be read.
  static bool readSeparator(std::istream &stream, char &c);
  // Sizes a text may give: sides within kMaxTextSide, and for a full array
  // a coefficient count within kMaxTextCoefficients.
  static bool textSizesAllowed(std::int32_t w, std::int32_t h, bool fullArray);
  static void failStream(std::istream &stream) { stream.setstate(std::ios::failbit); }

  std::int32_t width = 0;
  std::int32_t height = 0;

 private:
  // Published once built: readers that find it set read a complete array.
  mutable std::atomic<double *> kernelArray{nullptr};
};

// Writing is the generic smart-pointer printer: "NULL" for an empty
// pointer, else the kernel's print. Reads "NULL" (an empty pointer) or a kernel's text form; an unknown class
// name or malformed text leaves the stream failed, never throws.
std::istream &operator>>(std::istream &stream, DroskSmartPtr<TscKernel> &kernel);
std::istream &operator>>(std::istream &stream, ConstDroskSmartPtr<TscKernel> &kernel);
