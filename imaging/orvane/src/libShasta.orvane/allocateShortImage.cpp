/*
 * Checks the plane count and size, then creates the image, turning a failed allocation into the
 * library's own error.
 */
#include "allocateShortImage.h"

#include <new>

#include "shastaGuard.h"

// The order here is rows, planes, cols, while the image constructor takes planes first. Zero rows
// or columns are accepted.
IemTImage<short> allocateShortImage(std::int32_t rows, std::int32_t planes, std::int32_t cols) {
  const char *const file = ".\\ShastaImages";
  if (planes < 1 || planes > 3)
    throw IemError(IemErrDepthMismatch, "The Shasta images hold one to three planes.", file, __LINE__,
                   "allocateShortImage");
  if (rows < 0 || cols < 0)
    throw IemError(IemErrBadArgument, "The Shasta images cannot have a negative size.", file, __LINE__,
                   "allocateShortImage");
  try {
    return IemTImage<short>(planes, rows, cols);
  } catch (const std::bad_alloc &) {
    throw IemError(IemErrSystemCall, "Couldn't allocate pBuffer.", file, __LINE__, "allocateShortImage");
  }
}
