/*
 * Probes the running machine's number format and converts descriptors to and from their names. The
 * machine number is the index into the name table, which ties both directions together.
 */
#include "ImaHardwareDesc.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace ima_hardware_desc {

// The order follows the machine numbers 0 to 5, and the known array of the reader must keep it
// too.
const char *const kNames[] = {"vaxHWD", "alphaHWD", "intelHWD", "sparcHWD", "ppcHWD", "nativeHWD"};

}  // namespace ima_hardware_desc

ImaHardwareDesc ImaHardwareDesc::native() {
  const std::uint32_t one = 1;
  std::uint8_t first = 0;
  // The lowest byte comes first on a little-endian machine, so first is 1 there and 0 on a
  // big-endian one.
  std::memcpy(&first, &one, 1);
  const float value = 1.0f;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {first == 1 ? 1 : 0, bits == 0x3F800000u ? 1 : 0, 5};
}

std::ostream &operator<<(std::ostream &stream, const ImaHardwareDesc &desc) {
  const bool named = desc.machine >= 0 && desc.machine <= 4;
  return stream << ima_hardware_desc::kNames[named ? desc.machine : 5];
}

std::istream &operator>>(std::istream &stream, ImaHardwareDesc &desc) {
  using ima_hardware_desc::kNames;
  std::string word;
  stream >> word;
  const ImaHardwareDesc known[] = {ImaHardwareDesc::vax(), ImaHardwareDesc::alpha(), ImaHardwareDesc::intel(),
                                   ImaHardwareDesc::sparc(), ImaHardwareDesc::ppc(), ImaHardwareDesc::native()};
  for (int i = 0; i < 6; ++i)
    if (word == kNames[i]) {
      desc = known[i];
      return stream;
    }
  desc = ImaHardwareDesc::native();
  stream.setstate(std::ios::badbit);
  return stream;
}
