// Decimal logarithm and power for building the engine's tables.
//
// The tables must come out bit-identical in the host build and in the 32-bit
// DLL, whose runtime is our own; two system maths libraries may differ in the
// last bit. So both builds use these plain double-precision routines, which
// are accurate to a few units in the last place and give the same bits
// wherever IEEE double arithmetic runs without fused multiply-adds.
#pragma once

namespace ombrel {

// log10(x) for finite x > 0.
double decimal_log(double x);

// 10^y for |y| up to a few hundred.
double decimal_power(double y);

}  // namespace ombrel
