/*
 * Refuses an unallocated buffer, then lets getRect fill a counted view of it.
 */
#include "imaReadPrivateCopy.h"

#include "imaCountedView.h"

bool imaReadPrivateCopy(Ima2DImage &image, ImaRectBuffer &buffer) {
  if (buffer.data() == nullptr) return false;
  return image.getRect(imaCountedView(buffer), true);
}
