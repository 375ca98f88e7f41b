/*
 * Manages a block of doubles addressed by lower..upper, either its own or one preset by the
 * caller. The bounds go in before Allocate, which derives the count and gets the block through
 * reTakeCellBlock; `owned` then tells Release how to treat it. Copies begin with a null `data`, so
 * they get their own block.
 */
#include "RE_Vector.h"

#include "reCellBlock.h"

#include <cstring>
#include <new>
#include <vector>

RE_Vector::RE_Vector(std::int32_t lowerBound, std::int32_t upperBound) {
  Init();
  lower = lowerBound;
  upper = upperBound;
  Allocate();
}

RE_Vector::RE_Vector(const RE_Vector &other) {
  Init();
  lower = other.lower;
  upper = other.upper;
  if (Allocate() == 0 && other.data != nullptr && other.bytes == bytes) std::memcpy(data, other.data, bytes);
}

RE_Vector &RE_Vector::operator=(const RE_Vector &other) {
  if (this == &other) return *this;
  Release();
  lower = other.lower;
  upper = other.upper;
  // The owned flag is taken over for the record, but a vector never keeps a
  // pointer to the other's elements: it always gets a block of its own.
  if (Allocate() == 0 && other.data != nullptr && other.bytes == bytes) std::memcpy(data, other.data, bytes);
  return *this;
}

void RE_Vector::Init() {
  data = first = nullptr;
  lower = upper = count = 0;
  owned = 0;
  size = 0;
  bytes = 0;
}

std::int32_t RE_Vector::Allocate() {
  // The bounds are inclusive: 5..4 is a valid empty vector, 5..3 an error.
  const std::int32_t wanted = upper - lower + 1;
  if (wanted < 0) return -1;
  count = size = wanted;
  bytes = 8u * static_cast<std::uint32_t>(count);
  if (!reTakeCellBlock(data, static_cast<std::size_t>(count), owned)) {
    count = size = 0;
    bytes = 0;
    return -1;
  }
  first = data;
  return 0;
}

void RE_Vector::Release() {
  reFreeCellBlock(data, owned);
  Init();
}

void RE_Vector::Smooth() {
  if (data == nullptr || count < 3) return;
  const std::vector<double> copy(data, data + count);
  // 0, 4, 0, 0 becomes 0, 2, 1, 0; reading the changed 2 would turn the 1 into 0.5.
  for (std::int32_t i = 1; i + 1 < count; ++i) data[i] = (copy[i - 1] + 2.0 * copy[i] + copy[i + 1]) / 4.0;
}
