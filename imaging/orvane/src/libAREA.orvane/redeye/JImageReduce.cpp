// The block reductions and the enlargement of a plain image.
#include <cmath>
#include <cstdint>

#include "JImage.h"

namespace JImageReduceFile {
using Sum = std::int64_t;

// Sums of 2 x 2 blocks are divided by 4 with an arithmetic shift, which
// floors negative sums (a division would truncate them).
Sum floorShift2(Sum sum) { return sum >= 0 ? sum >> 2 : -((-sum + 3) >> 2); }
}  // namespace JImageReduceFile

template <class Sample>
JImage<Sample> *JImage<Sample>::reduce(double f) const {
  // Written as a negated test so that NaN is refused too; the upper bound keeps the cast to a
  // whole number below in range.
  if (!(f >= 1.0) || f > INT16_MAX) return nullptr;
  if (f == 1.0) return clone();
  if (f == 2.0) return reduce2();
  if (f == 3.0) return reduce3();
  const auto whole = static_cast<std::int32_t>(f);
  // A factor with a fraction goes to reduceReal even when its whole part is 2 or 3: 2.5 becomes
  // reduceReal(2), not reduce2, and so rounds differently.
  if (f != whole) return reduceReal(whole);
  return reduceN(whole);
}

template <class Sample>
JImage<Sample> *JImage<Sample>::reduce2() const {
  using JImageReduceFile::Sum;
  if (!isUsable()) return nullptr;
  // An odd last column or row is left out: a 5 x 7 plane gives 2 x 3.
  JImage *out = create(nullptr, width / 2, height / 2, planes, maxValue);
  if (out == nullptr) return nullptr;
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= out->height; ++y) {
      // Output row y averages source rows 2y - 1 and 2y, so y = 3 reads rows 5 and 6.
      const Sample *upper = row(2 * y - 1, p), *lower = row(2 * y, p);
      Sample *target = out->row(y, p);
      for (std::int32_t x = 0; x < out->width; ++x) {
        // Adding in 64 bits keeps four 32-bit samples from overflowing.
        const Sum sum = Sum(upper[2 * x]) + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1];
        // A sum of -5 gives -2 here, where plain division would give -1.
        target[x] = static_cast<Sample>(JImageReduceFile::floorShift2(sum));
      }
    }
  return out;
}

template <class Sample>
JImage<Sample> *JImage<Sample>::reduce3() const {
  using JImageReduceFile::Sum;
  if (!isUsable()) return nullptr;
  JImage *out = create(nullptr, width / 3, height / 3, planes, maxValue);
  if (out == nullptr) return nullptr;
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= out->height; ++y)
      for (std::int32_t x = 1; x <= out->width; ++x) {
        Sum sum = 0;
        for (std::int32_t dy = 0; dy < 3; ++dy) {
          // For y = 2 and x = 2 the block covers rows 4 to 6 and, after the offset of 3, columns 4
          // to 6.
          const Sample *line = row(3 * y - 2 + dy, p) + 3 * (x - 1);
          sum += Sum(line[0]) + line[1] + line[2];
        }
        // Unlike reduce2, this truncates towards zero, so a sum of -5 gives 0.
        out->at(x, y, p) = static_cast<Sample>(sum / 9);
      }
  return out;
}

namespace JImageReduceFile {
// Means of n consecutive samples, first along the rows, then down the
// columns of that result; `divide` forms each mean.
template <class Sample, class Divide>
JImage<Sample> *reduceAcrossThenDown(const JImage<Sample> &in, std::int32_t outWidth, std::int32_t outHeight,
                                     std::int32_t n, Divide divide) {
  // The intermediate image has the final width but still the full source height. Callers must keep
  // outWidth * n and outHeight * n within the source, as no bounds are checked below.
  JImage<Sample> *across = JImage<Sample>::create(nullptr, outWidth, in.height, in.planes, in.maxValue);
  if (across == nullptr) return nullptr;
  JImage<Sample> *out = JImage<Sample>::create(nullptr, outWidth, outHeight, in.planes, in.maxValue);
  if (out != nullptr) {
    for (std::int32_t p = 1; p <= in.planes; ++p)
      for (std::int32_t y = 1; y <= in.height; ++y) {
        const Sample *line = in.row(y, p);
        for (std::int32_t x = 0; x < outWidth; ++x) {
          Sum sum = 0;
          for (std::int32_t i = 0; i < n; ++i) sum += line[x * n + i];
          // Rounding happens here and again in the second pass, so the result can be lower than a
          // true block mean: with n = 2, rows (0, 1) and (1, 2) give 0 and 1 across, then 0 down,
          // while reduce2 gives 1.
          across->row(y, p)[x] = static_cast<Sample>(divide(sum));
        }
      }
    for (std::int32_t p = 1; p <= in.planes; ++p)
      for (std::int32_t y = 1; y <= outHeight; ++y)
        for (std::int32_t x = 1; x <= outWidth; ++x) {
          Sum sum = 0;
          // Output row y takes rows (y - 1) * n + 1 to y * n of the intermediate: y = 2, n = 4
          // reads rows 5 to 8.
          for (std::int32_t i = 0; i < n; ++i) sum += across->at(x, (y - 1) * n + 1 + i, p);
          out->at(x, y, p) = static_cast<Sample>(divide.down(sum));
        }
  }
  // Reached whether or not the output could be created, so the intermediate image is freed on both
  // paths.
  delete across;
  return out;
}

// Whole-number means, truncated, in both directions.
struct IntegerMean {
  Sum n;
  Sum operator()(Sum sum) const { return sum / n; }
  Sum down(Sum sum) const { return sum / n; }
};

// Across a truncated quotient, down the sum times the reciprocal,
// truncated.
struct ReciprocalMean {
  Sum n;
  double reciprocal;
  Sum operator()(Sum sum) const { return sum / n; }
  // The product can fall just below a whole number and lose one: a sum of 49 with n = 49 gives 0,
  // where IntegerMean gives 1.
  Sum down(Sum sum) const { return static_cast<Sum>(static_cast<double>(sum) * reciprocal); }
};
}  // namespace JImageReduceFile

template <class Sample>
JImage<Sample> *JImage<Sample>::reduceN(std::int32_t n) const {
  if (!isUsable() || n < 1) return nullptr;
  return JImageReduceFile::reduceAcrossThenDown(*this, width / n, height / n, n, JImageReduceFile::IntegerMean{n});
}

template <class Sample>
JImage<Sample> *JImage<Sample>::reduceReal(std::int32_t g) const {
  if (!isUsable() || g < 1) return nullptr;
  const double reciprocal = 1.0 / g;
  // The sizes are truncated products with the reciprocal as well, so they can be one smaller than
  // those of reduceN, but not larger, which keeps the reads inside the source.
  return JImageReduceFile::reduceAcrossThenDown(*this, static_cast<std::int32_t>(width * reciprocal),
                                                static_cast<std::int32_t>(height * reciprocal), g,
                                                JImageReduceFile::ReciprocalMean{g, reciprocal});
}

template <class Sample>
JImage<Sample> *JImage<Sample>::enlargeN(std::int32_t n) const {
  if (!isUsable() || n < 1) return nullptr;
  if (n == 1) return clone();
  // The product is tested in 64 bits because the record holds its sides in 16: 20000 x 2 would not
  // fit, and 0 is passed for that side instead.
  JImage *out = create(nullptr, static_cast<std::int64_t>(width) * n > INT16_MAX ? 0 : width * n,
                       static_cast<std::int64_t>(height) * n > INT16_MAX ? 0 : height * n, planes, maxValue);
  if (out == nullptr) return nullptr;
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= out->height; ++y) {
      // Rows count from 1 and x from 0, hence the two forms of the division: with n = 3, output
      // rows 1 to 3 read source row 1 and row 4 reads row 2.
      const Sample *source = row((y - 1) / n + 1, p);
      Sample *target = out->row(y, p);
      for (std::int32_t x = 0; x < out->width; ++x) target[x] = source[x / n];
    }
  return out;
}

// The header declares these three classes as extern templates, so the members defined here must be
// instantiated here; a new member needs a line in this macro.
#define JIMAGE_REDUCE_INSTANTIATE(S)                                \
  template JImage<S> *JImage<S>::reduce(double) const;              \
  template JImage<S> *JImage<S>::reduce2() const;                   \
  template JImage<S> *JImage<S>::reduce3() const;                   \
  template JImage<S> *JImage<S>::reduceN(std::int32_t) const;       \
  template JImage<S> *JImage<S>::reduceReal(std::int32_t) const;    \
  template JImage<S> *JImage<S>::enlargeN(std::int32_t) const;
JIMAGE_REDUCE_INSTANTIATE(std::uint8_t)
JIMAGE_REDUCE_INSTANTIATE(std::int16_t)
JIMAGE_REDUCE_INSTANTIATE(std::int32_t)
#undef JIMAGE_REDUCE_INSTANTIATE
