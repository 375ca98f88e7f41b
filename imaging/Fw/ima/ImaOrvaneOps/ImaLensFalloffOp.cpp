/*
 * Brightens each pixel by an amount looked up from its whole-number distance to the image centre.
 * The constructor does the costly mathematics once: it fills the correction table and either
 * borrows or builds a distance table. genRect then copies the input and only adds, caps and
 * clamps. An empty correction table means there is nothing to correct, and genRect tests for it
 * before looking up any distance.
 */
#include "ImaLensFalloffOp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "imaPortablePow.h"
#include "imaReadPrivateCopy.h"
#include "SbaMath.h"

namespace ima_lens_falloff_op {

const char *const kImaLensFalloffOpFile = "ImaLensFalloffOp";

// Both ends of the offsets count, 0 to 1024 and 0 to 512, to match the limits the constructor
// tests before sharing.
constexpr std::int32_t kSharedRowLength = 1025;
constexpr std::int32_t kSharedRowCount = 513;

// The process-wide distance table of one sample type and its lock; never
// freed.
struct SharedDistances {
  DroskMutex lock;
  std::unique_ptr<std::int32_t[]> table;
};
DroskProcessWide<SharedDistances> bytes;
DroskProcessWide<SharedDistances> shorts;
DroskProcessWide<SharedDistances> floats;

template <class T>
SharedDistances &sharedOf() {
  if constexpr (std::is_same_v<T, unsigned char>) return bytes.get();
  if constexpr (std::is_same_v<T, short>) return shorts.get();
  return floats.get();
}

// The squares are formed in double, since an offset from 46341 on would overflow 32 bits when
// squared. The root is truncated: row 2, column 2 gives 2, from 2.83.
void fillDistances(std::int32_t *table, std::int32_t rowLength, std::int32_t rowCount) {
  for (std::int32_t i = 0; i < rowCount; ++i)
    for (std::int32_t j = 0; j < rowLength; ++j)
      table[static_cast<std::size_t>(i) * static_cast<std::size_t>(rowLength) + static_cast<std::size_t>(j)] =
          static_cast<std::int32_t>(std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j));
}

}  // namespace ima_lens_falloff_op

template <class T>
ImaLensFalloffOp<T>::ImaLensFalloffOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t scale_,
                                      std::int32_t maximum_, float stops_)
    : image(image_), scale(scale_), maximum(maximum_), stops(stops_) {
  using namespace ima_lens_falloff_op;
  const ImaRect &whole = image->imageRect();
  const std::int32_t w = whole.width, h = whole.height;
  halfWidth = w / 2;
  halfHeight = h / 2;
  // Leaves falloff empty and distances null, which genRect answers with a plain copy. The negated
  // test also turns away a NaN stops.
  if (scale <= 0 || !(stops > 0)) return;
  const double diagonal = std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
  // tan(acos(c)) as sqrt(1 - c^2) / c, and every real function through
  // routines that round alike in the host build and the emulated DLL.
  const double c = imaPortablePow(0.5, stops * 0.25);
  // Half the diagonal divided by the tangent of the corner's angle. For 4000 by 3000 pixels and 1
  // stop, c is 0.841, the tangent 0.644 and f 3884.
  const double f = std::trunc(diagonal / (2 * (SbaMath::sqrt(1 - c * c) / c)));
  // A tiny stops makes f vast and a huge one makes it 0: held to a focal
  // distance whose square is still a number.
  focal = !(f >= 1) ? 1 : f > 3.0e9 ? static_cast<std::int64_t>(3.0e9) : static_cast<std::int64_t>(f);
  const double squared = static_cast<double>(focal) * static_cast<double>(focal);
  // One entry for each distance from 0 to the corner's: half-dimensions 2000 and 1500 give 2501
  // entries, the last for 2500.
  const auto n = static_cast<std::int32_t>(
      std::sqrt(static_cast<double>(halfWidth) * halfWidth + static_cast<double>(halfHeight) * halfHeight) + 1);
  falloff.resize(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    // The logarithm's argument is 1 at the centre, so the correction there is 0. With focal 3884
    // and scale 255, distance 2500 gives 255 * log10(1.414) = 38.4, stored as 38.
    const double b =
        std::trunc(scale * (SbaMath::log((squared + static_cast<double>(k) * k) / squared) / SbaMath::log(10.0)));
    falloff[static_cast<std::size_t>(k)] = b > 2e9 ? 2000000000 : static_cast<std::int32_t>(b);
  }
  const std::int32_t longer = std::max(halfWidth, halfHeight), shorter = std::min(halfWidth, halfHeight);
  if (longer <= 1024 && shorter <= 512) {
    SharedDistances &s = sharedOf<T>();
    const DroskMutexLock hold(&s.lock);
    // The table is filled before it is stored, so a failed allocation leaves the next kernel to
    // try again. Once stored it is never replaced, which lets distance() read it without the lock.
    if (s.table == nullptr) {
      std::unique_ptr<std::int32_t[]> table(
          new std::int32_t[static_cast<std::size_t>(kSharedRowLength) * (kSharedRowCount + 1)]());
      fillDistances(table.get(), kSharedRowLength, kSharedRowCount);
      s.table = std::move(table);
    }
    distances = shared = s.table.get();
    rowLength = kSharedRowLength;
    rowCount = kSharedRowCount;
  } else {
    rowLength = longer + 1;
    rowCount = shorter + 1;
    own.assign(static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(rowCount + 1), 0);
    fillDistances(own.data(), rowLength, rowCount);
    distances = own.data();
  }
}

template <class T>
ImaLensFalloffOp<T>::~ImaLensFalloffOp() = default;

template <class T>
std::int32_t ImaLensFalloffOp<T>::distance(std::int32_t dx, std::int32_t dy) const {
  std::int32_t row = std::abs(dy), column = std::abs(dx);
  // Puts the offset along the shorter half-axis in row, as the tables are laid out. With halfWidth
  // 300 and halfHeight 800, offset (10, 700) becomes row 10, column 700; unswapped, row 700 would
  // be cut to the last row, 512.
  if (!(halfHeight < halfWidth)) std::swap(row, column);
  row = std::min(row, rowCount - 1);
  column = std::min(column, rowLength - 1);
  return distances[static_cast<std::size_t>(row) * static_cast<std::size_t>(rowLength) +
                   static_cast<std::size_t>(column)];
}

template <class T>
bool ImaLensFalloffOp<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) return false;
  if (scale < 0 || stops < 0) {
    info.setError(ImaError(719, "scale and stops must be non-negative.", ima_lens_falloff_op::kImaLensFalloffOpFile,
                           __LINE__));
    return false;
  }
  return true;
}

template <class T>
void ImaLensFalloffOp<T>::genRect(ImaRectBuffer &buffer, int) {
  if (!imaReadPrivateCopy(*image, buffer))
    throw ImaError(3, "The input image could not be read.", ima_lens_falloff_op::kImaLensFalloffOpFile, __LINE__);
  if (falloff.empty()) return;
  const ImaRect &r = buffer.getRect();
  const std::int32_t bands = buffer.getDataOrg()->numBands;
  const std::int32_t last = static_cast<std::int32_t>(falloff.size()) - 1;
  // Integer results held to the sample type: a maximum beyond it would
  // otherwise wrap.
  constexpr bool integer = std::numeric_limits<T>::is_integer;
  const std::int64_t low = integer ? static_cast<std::int64_t>(std::numeric_limits<T>::lowest()) : 0;
  const std::int64_t high = integer ? static_cast<std::int64_t>(std::numeric_limits<T>::max()) : 0;
  std::vector<ImaPlaneView<T>> planes;
  for (std::int32_t b = 0; b < bands; ++b) planes.emplace_back(buffer, b);
  for (std::int32_t j = 0; j < r.height; ++j) {
    const std::int32_t dy = r.y + j - halfHeight;
    for (std::int32_t i = 0; i < r.width; ++i) {
      const std::int32_t d = std::min(distance(r.x + i - halfWidth, dy), last);
      const std::int64_t correction = falloff[static_cast<std::size_t>(d)];
      for (const ImaPlaneView<T> &plane : planes) {
        T &v = plane.at(i, j);
        if constexpr (integer) {
          // With maximum 255 and correction 38, 200 becomes 238 and 230 becomes 255. A sample
          // already above maximum is lowered to it, even at the centre where the correction is 0.
          // The difference needs 64 bits, as a negative maximum less a large correction can leave
          // the 32-bit range.
          const std::int64_t value = static_cast<std::int64_t>(v) > maximum - correction
                                         ? maximum
                                         : static_cast<std::int64_t>(v) + correction;
          v = static_cast<T>(std::clamp(value, low, high));
        } else {
          v = v > static_cast<T>(maximum - correction) ? static_cast<T>(maximum)
                                                        : static_cast<T>(v + static_cast<T>(correction));
        }
      }
    }
  }
}

template class ImaLensFalloffOp<unsigned char>;
template class ImaLensFalloffOp<short>;
template class ImaLensFalloffOp<float>;
