/*
 * Stores a look-up table of one element type and provides ramps, conversion from float, copying
 * and in-place inversion. The constructors set size and offset through the base, then call
 * allocate, which derives both the entry block and the biased pointer from them. Later operations
 * rewrite entries in place and never move the block, so the biased pointer stays correct for the
 * life of the body.
 */
#include "IemTLUTData.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

#include "DroskPlatform.h"
#include "IemElement.h"
#include "IemError.h"
#include "droskFormat.h"

namespace iem_tlut_data {

template <class T>
std::int32_t asInteger(T value) {
  // The message in invert prints with %d, so a float entry is truncated first: 2.7 is shown as 2.
  if constexpr (std::is_floating_point_v<T>) return iemTruncateToInt32(value);
  else return value;
}

// The inverse's entry k: the middle of the positions holding k when there
// are any, else the last position before the first entry above k.
template <class T>
T inverseEntry(const T *e, std::int32_t n, std::int32_t k) {
  // Needs a non-decreasing table. For {0,0,2,2,4}, k = 2 is held at positions 2 and 3, giving 2.5
  // in a float table and 2 in the others; k = 1 is absent and the first larger entry is at 2,
  // giving 1. When no entry exceeds k the result is n - 1, and when the very first one does it is
  // 0.
  std::int32_t first = -1, last = -1, before = n - 1;
  for (std::int32_t p = 0; p < n; ++p) {
    if (e[p] > k) {
      before = std::max(p - 1, 0);
      break;
    }
    if (e[p] == k) {
      if (first < 0) first = p;
      last = p;
    }
  }
  if (first < 0) return iemStoreElement<T>(before);
  if constexpr (std::is_floating_point_v<T>) return static_cast<float>(first + last) / 2.0f;
  else return iemStoreElement<T>((first + last) / 2);
}

}  // namespace iem_tlut_data

template <class T>
IemTLUTData<T>::IemTLUTData(std::int32_t size_, std::int32_t offset_, double start, double step)
    : IemTLUTDataBase(size_, offset_, IemElement<T>::type) {
  allocate();
  if constexpr (std::is_floating_point_v<T>) {
    double value = start;
    for (std::int32_t i = 0; i < size; ++i, value += step) entries[i] = static_cast<float>(value);
  } else {
    // In a byte table, start 250 and step 3 give 250, 253, 0, 3. A step of -1 is stored as 255,
    // and adding it still counts down by one: 5 + 255 wraps to 4.
    T value = iemStoreElement<T>(start);
    const T increment = iemStoreElement<T>(step);
    for (std::int32_t i = 0; i < size; ++i) {
      entries[i] = value;
      value = static_cast<T>(value + increment);
    }
  }
}

template <class T>
IemTLUTData<T>::IemTLUTData(const IemTLUTData<float> &source)
    : IemTLUTDataBase(source.getSize(), source.getOffset(), IemElement<T>::type) {
  allocate();
  const float *from = source.getEntries();
  for (std::int32_t i = 0; i < size; ++i) entries[i] = iemStoreElement<T>(from[i]);
}

template <class T>
IemTLUTData<T>::~IemTLUTData() {
  // The policy is a public field, so a holder that sets it to borrow keeps the entries alive past
  // this body.
  if (memoryPolicy != IemMemMgr::kBorrow) delete[] entries;
}

template <class T>
void IemTLUTData<T>::allocate() {
  if (size < 0) throw std::bad_array_new_length();
  entries = new T[static_cast<std::size_t>(size)];
  // With offset -1024 and short entries this lies 2048 bytes above entries, so biased[-1024] is
  // entries[0]. The sum is done on integers because the result may lie outside the block.
  biased = reinterpret_cast<T *>(reinterpret_cast<std::uintptr_t>(entries) -
                                 static_cast<std::uintptr_t>(static_cast<std::intptr_t>(offset)) * sizeof(T));
}

template <class T>
void IemTLUTData<T>::setFromArray(const IemLinearArrayData &array) {
  assert(array.values.size() >= static_cast<std::size_t>(size));
  for (std::int32_t i = 0; i < size; ++i) entries[i] = iemStoreElement<T>(array.values[static_cast<std::size_t>(i)]);
}

template <class T>
void IemTLUTData<T>::fill(float value) {
  std::fill(entries, entries + size, iemStoreElement<T>(value));
}

template <class T>
void IemTLUTData<T>::setValue(std::int32_t x, float value) {
  at(x) = iemStoreElement<T>(value);
}

template <class T>
void IemTLUTData<T>::invert() {
  // Equal neighbours pass. The whole table is checked before anything is written, so a throw
  // leaves it unchanged.
  for (std::int32_t i = 1; i < size; ++i)
    if (entries[i - 1] > entries[i]) {
      drosk_platform::writeStandardError(droskFormat("i: %d BasePtr[i-1]: %d BasePtr[i]: %d\n", i,
                                                     iem_tlut_data::asInteger(entries[i - 1]),
                                                     iem_tlut_data::asInteger(entries[i])));
      throw IemError(IemErrUnspecified, "Attempting to invert an non-monotonic LUT", "IemTLUTData", __LINE__);
    }
  // Every inverse entry searches the old table from its start, so results collect in a separate
  // buffer until all are known.
  std::unique_ptr<T[]> inverse(new T[static_cast<std::size_t>(size)]);
  for (std::int32_t k = 0; k < size; ++k) inverse[k] = iem_tlut_data::inverseEntry(entries, size, k);
  std::copy(inverse.get(), inverse.get() + size, entries);
}

template <class T>
IemTLUTData<T>::IemTLUTData(const IemTLUTData &other, Copying) : IemTLUTDataBase(other.size, other.offset, other.type) {
  // The copy has its own block and keeps the default adopt policy, whatever the source's policy
  // is.
  allocate();
  std::copy(other.entries, other.entries + size, entries);
}

template <class T>
IemTLUTData<T> *IemTLUTData<T>::duplicate() const {
  return new IemTLUTData(*this, Copying{});
}

template class IemTLUTData<unsigned char>;
template class IemTLUTData<short>;
template class IemTLUTData<float>;
