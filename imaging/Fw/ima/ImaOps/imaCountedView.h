// A counted handle on a buffer a kernel was asked to fill, for framework
// calls that take smart pointers: the buffer itself when someone already
// counts it (so tile bytes shared into it reach the caller), else a view on
// its bytes, since a smart pointer must not delete a buffer it never owned.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"

DroskSmartPtr<ImaRectBuffer> imaCountedView(ImaRectBuffer &buffer);
