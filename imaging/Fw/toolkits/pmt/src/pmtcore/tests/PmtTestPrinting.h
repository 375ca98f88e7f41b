// Counted references print as their addresses in test messages.
#pragma once

#include <ostream>

#include "DroskSmartPtr.h"

template <class T>
void PrintTo(const DroskSmartPtr<T> &pointer, std::ostream *out) {
  *out << static_cast<const void *>(pointer.get());
}
