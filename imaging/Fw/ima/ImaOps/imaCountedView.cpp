/*
 * Chooses between a counted handle and a new buffer object by reference count.
 */
#include "imaCountedView.h"

DroskSmartPtr<ImaRectBuffer> imaCountedView(ImaRectBuffer &buffer) {
  if (buffer.refCount() > 0) return DroskSmartPtr<ImaRectBuffer>(&buffer);
  return DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(buffer));
}
