// The metadata toolkit's count and smart pointer: the same count (directly
// after the virtual table pointer) and the same behaviour as the base
// layer's.
#pragma once

#include "DroskMutex.h"
#include "DroskSmartPtr.h"

using ZnMutex = DroskMutex;

template <class Mutex>
using ZnRefCount = DroskRefCount<Mutex>;

template <class T>
using ZnSmartPtr = DroskSmartPtr<T>;
