// Formats and arguments whose text the library's formatter must give as
// printf gives it, on the host and in the emulated DLL alike: every
// conversion, flag, width, precision and length it makes, at the values
// where printf's rules turn (zero, extremes, ties, exponent thresholds), and
// the library's own message forms. X(format, arguments...) once per sample;
// every value means the same on a 32-bit and a 64-bit target.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>

#define DROSK_FORMAT_SAMPLES(X)                                                                                  \
  X("%d|%i|%d|%d", 0, -1, INT_MIN, INT_MAX)                                                                      \
  X("%u|%u|%o|%x|%X", 0u, 4294967295u, 8u, 48879u, 48879u)                                                       \
  X("%#x|%#X|%#o|%#o|%#x", 255u, 255u, 8u, 0u, 0u)                                                               \
  X("%5d|%-5d|%05d|%+d|% d|%+d|% d", 42, 42, -42, 7, 7, -7, 0)                                                   \
  X("%.3d|%5.3d|%-8.4x|%.0d|%.0u|%#.0o|%+.0d", 7, -7, 255u, 0, 0u, 0u, 0)                                     \
  X("%*d|%-*d|%*d|%.*d|%.*d", 6, 42, 6, 42, -6, 42, 4, 3, -1, 3)                                                  \
  X("%hd|%hu|%hhd|%hhu|%hd", 65535, 65536u + 7u, 300, 511u, -32768)                                              \
  X("%ld|%lu|%lld|%llu|%llx", -2147483647L - 1, 4294967295ul, LLONG_MIN, ULLONG_MAX, 0x123456789abcdefull)       \
  X("%jd|%zu|%zd|%td", static_cast<std::intmax_t>(-99), std::size_t{123456}, static_cast<std::ptrdiff_t>(-5),  \
    static_cast<std::ptrdiff_t>(77))                                                                             \
  X("100%% of %d%%", 3)                                                                                          \
  X("%s|%.3s|%8s|%-8s|%.0s|%10.2s|", "text", "abcdef", "right", "left", "gone", "cut")                           \
  X("%c%c|%5c|%-3c|", 'o', 'k', 'x', 'y')                                                                        \
  X("%f|%f|%f|%f|%f", 0.0, -0.0, 1.5, -2.25, 0.1)                                                                \
  X("%f|%f|%f", 1e-7, static_cast<double>(std::numeric_limits<float>::max()), -1e300)                            \
  X("%.0f|%.0f|%.0f|%.1f|%.2f|%.3f", 0.5, 1.5, 2.5, 0.25, 1.005, 2.0005)                                         \
  X("%5.2f|%5.2f|%5.2f|%5.2f|%5.2f", 3.14159, -0.005, 1234.567, 0.125, static_cast<double>(-12.345f))           \
  X("%010.3f|%-10.1f|%+f|% f|%#.0f|%F|%lf", -3.5, 2.75, 1.0, 2.0, 3.0, 1e20, 0.5)                                \
  X("%.20f|%.40f", 0.1, 1e-30)                                                                                   \
  X("%e|%e|%e|%e|%E", 0.0, 12345.678, -1e-300, 1e100, 6.02e23)                                                   \
  X("%.0e|%#.0e|%.3e|%+e|% .2e|%-14.4e|%014.3e", 5e10, 5.0, 9.9995, 1.0, 2.0, -0.5, 123.0)                       \
  X("%g|%g|%g|%g|%g|%g|%g|%g", 0.0001, 0.00001, 123456.0, 1234567.0, 100.0, 1e-10, -0.0, 0.0)                     \
  X("%.3g|%.0g|%.10g|%G|%g|%g", 1234.5, 0.05, 1.0 / 3.0, 1e-20, 1e15, static_cast<double>(0.1f))               \
  X("%#g|%#.3g|%#g|%#.0g|%#g|%#G", 1.0, 100.0, 0.0001, 7.0, 123456789.0, 1e-5)                                    \
  X("%+g|% g|%08g|%-8g|", 2.5, 2.5, -1.5, 1.5)                                                                    \
  X("%f|%5.1f|%010f|%e|%G|%+f", std::numeric_limits<double>::infinity(),                                         \
    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),                           \
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),                           \
    std::numeric_limits<double>::quiet_NaN())                                                                    \
  X("The %s value(%f) is %s allowed value(%f).", "lowInitialSlope", -3.5, "less than the minimum",               \
    static_cast<double>(0.1f))                                                                                   \
  X("The %s value(%f) is %s allowed value(%f).", "highInitialSlope",                                             \
    static_cast<double>(std::numeric_limits<float>::max()), "greater than the maximum", 10.0)                    \
  X("The %s value(%f) is %s allowed value(%f).", "lowInitialSlope", static_cast<double>(-1e30f),                 \
    "less than the minimum", static_cast<double>(0.1f))                                                          \
  X("%s(%hd, %hd).", "Invalid point: ", static_cast<short>(-1), static_cast<short>(4096))                        \
  X("%3d%s|%3d%s|%3d%s|  X%s", 7, " ;", -45, ",", 1234, "", ";")                                                 \
  X("%5.2f|%5.2f|%5.2f|%f", static_cast<double>(0.5f), static_cast<double>(-12.345f), 1e6,                       \
    static_cast<double>(1.7f))                                                                                   \
  X("%s: (%d x %d) vs. plane: (%d x %d)", "kernel", 5, 5, 3, 4)                                                  \
  X("Cannot convert floating point number to rational: %e", 1e-40)

// Formats this formatter leaves unformatted, with the text it gives:
// X(expected, format, arguments...).
#define DROSK_FORMAT_UNFORMATTED(X)                                  \
  X("5 %p then %d", "%d %p then %d", 5, static_cast<void *>(nullptr), 6) \
  X("wide %ls", "wide %ls", L"x")                                     \
  X("7 long %Lf", "%d long %Lf", 7, 1.0L)
