#include "pmtReadUnsigned.h"

namespace pmt_read_unsigned {

template <class U>
PmtTextReader &readUnsigned(PmtTextReader &stream, U &target, std::uint64_t maximum) {
  target = 0;
  while (stream.good() && stream.peek() <= 32) stream.take();
  std::uint64_t value = 0;
  if (stream.peek() == '-') {
    stream.readUnsignedInteger(maximum, value);
    return stream;
  }
  if (stream.readUnsignedInteger(maximum, value)) target = static_cast<U>(value);
  return stream;
}

}  // namespace pmt_read_unsigned

PmtTextReader &pmtReadUnsigned(PmtTextReader &stream, std::uint16_t &target) {
  return pmt_read_unsigned::readUnsigned(stream, target, 0xFFFFu);
}

PmtTextReader &pmtReadUnsigned(PmtTextReader &stream, std::uint32_t &target) {
  return pmt_read_unsigned::readUnsigned(stream, target, 0xFFFFFFFFu);
}
