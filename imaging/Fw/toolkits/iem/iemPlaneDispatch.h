// Run-time selection of a typed worker by the element types of planes: the
// callable is called with a null pointer of the element type (unsigned
// char, short or float) for each plane, so that it can name the type.
#pragma once

#include <cstdint>
#include <type_traits>

#include "IemError.h"
#include "IemType.h"
#include "iemFormat.h"

// The type's element pointer tag; false for a type without planes.
template <class F>
bool iemDispatchType(const IemType &type, F &&f) {
  switch (type.getCode()) {
    case 2:
      f(static_cast<unsigned char *>(nullptr));
      return true;
    case 3:
      f(static_cast<short *>(nullptr));
      return true;
    case 4:
      f(static_cast<float *>(nullptr));
      return true;
    default:
      return false;
  }
}

// The type's tag; a type without planes throws "Unsupported pixel type"
// with "<name> (in PLANE_DISPATCH)" from `file`, `line` (or IMAGE_DISPATCH
// with `what`).
template <class F>
void iemDispatchOrThrow(const IemType &type, const char *file, std::int32_t line, F &&f,
                        const char *what = "PLANE_DISPATCH") {
  if (!iemDispatchType(type, f))
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in %s)", type.getName(), what), file, line);
}

// Both types' tags, the left one first; returns the type that has no
// planes (the right one is looked at first), or null once f has run.
template <class F>
const IemType *iemDispatchPair(const IemType &left, const IemType &right, F &&f) {
  const IemType *rejected = &right;
  iemDispatchType(right, [&](auto rightTag) {
    rejected = &left;
    if (iemDispatchType(left, [&](auto leftTag) { f(leftTag, rightTag); })) rejected = nullptr;
  });
  return rejected;
}

template <class Tag>
using IemTagElement = std::remove_pointer_t<Tag>;
