// How a file stores numbers: byte order and floating-point format (IEEE or
// VAX F/G), with the machine that names the combination.
#pragma once

#include <cstdint>
#include <iosfwd>

struct ImaHardwareDesc {
  std::int32_t littleEndian;
  std::int32_t ieeeFloat;
  std::int32_t machine;

  static ImaHardwareDesc vax() { return {1, 0, 0}; }
  static ImaHardwareDesc alpha() { return {1, 1, 1}; }
  static ImaHardwareDesc intel() { return {1, 1, 2}; }
  static ImaHardwareDesc sparc() { return {0, 1, 3}; }
  static ImaHardwareDesc ppc() { return {0, 1, 4}; }
  // This machine's own format, probed: (1, 1, 5) on x86.
  static ImaHardwareDesc native();
};

// "vaxHWD", "alphaHWD", "intelHWD", "sparcHWD", "ppcHWD", or "nativeHWD" for
// any other machine.
std::ostream &operator<<(std::ostream &stream, const ImaHardwareDesc &desc);
// One word; any word but the six names sets the stream bad and gives the
// native descriptor.
std::istream &operator>>(std::istream &stream, ImaHardwareDesc &desc);
