// Read first by every source of the 32-bit build. mingw-w64's math.h
// defines expf, powf, hypotf and their kin inline as the double function
// rounded to float, where the host build's C library has float functions
// of its own that round otherwise in the last bit. Without those inline
// definitions the library calls the float functions by name, and
// msvcrt_maths.def takes them from the runtime like the double ones, so
// both builds get the same bits.
#pragma once

#define __CRT__NO_INLINE 1
#include <math.h>
#undef __CRT__NO_INLINE
