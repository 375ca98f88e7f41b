// x87 arithmetic with the full 64-bit significand of the extended format
// while alive, and the caller's control word again after. The toolkit's
// long double sums rely on it: a thread may run with less (Windows starts
// threads at 53 bits, and an emulated processor may start with a control
// word of 0, which is 24 bits).
#pragma once

#include <cstdint>

class IemExtendedPrecision {
 public:
#if defined(__i386__) || defined(__x86_64__)
  IemExtendedPrecision() {
    __asm__ __volatile__("fnstcw %0" : "=m"(saved_) : : "memory");
    const std::uint16_t extended = static_cast<std::uint16_t>(saved_ | kPrecisionBits);
    __asm__ __volatile__("fldcw %0" : : "m"(extended) : "memory");
  }
  ~IemExtendedPrecision() { __asm__ __volatile__("fldcw %0" : : "m"(saved_) : "memory"); }
#endif
  IemExtendedPrecision(const IemExtendedPrecision &) = delete;
  IemExtendedPrecision &operator=(const IemExtendedPrecision &) = delete;

 private:
  static constexpr std::uint16_t kPrecisionBits = 0x0300;
  std::uint16_t saved_ = 0;
};
