/*
 * Converts one element in place by reordering its bytes and moving the exponent by two. The F
 * functions share two helpers that take the byte order as a table and replace values whose
 * exponent does not survive the move. The G functions pair a change to the first word with a byte
 * or word shuffle; that change needs VAX order, so it runs first when leaving G and last when
 * entering it.
 */
#include "vaxFloat.h"

#include <cstdint>
#include <cstring>

namespace vax_float {

using Bytes = std::uint8_t *;

// The 8-bit VAX F exponent: bits 14 to 7 of the first word.
std::uint32_t vaxFExponent(const std::uint8_t *b) { return ((b[1] & 0x7Fu) << 1) | (b[0] >> 7); }

// Reorders four bytes: out[i] = in[order[i]].
void reorder4(Bytes b, const int (&order)[4]) {
  const std::uint8_t in[4] = {b[0], b[1], b[2], b[3]};
  for (int i = 0; i < 4; ++i) b[i] = in[order[i]];
}

void vaxFToIeee(Bytes b, const int (&order)[4], int signByte) {
  // Exponents 0 to 2 would end at zero or below, so they become plain zero, which also keeps the
  // decrement below from borrowing out of the sign bit.
  if (vaxFExponent(b) <= 2) {
    std::memset(b, 0, 4);
    return;
  }
  reorder4(b, order);
  // This byte lacks the lowest exponent bit, so one less here is two less in the exponent: 80 40
  // 00 00 is reordered to 40 80 00 00 and becomes 3F 80 00 00, big-endian 1.0.
  --b[signByte];
}

// IEEE bytes already in VAX order: byte 1 holds the sign and the top seven
// exponent bits.
void ieeeToVaxF(Bytes b, const int (&order)[4], int signExponentByte, int lowExponentByte) {
  const std::uint32_t e = ((b[signExponentByte] & 0x7Fu) << 1) | (b[lowExponentByte] >> 7);
  if (e == 0) {
    std::memset(b, 0, 4);
    return;
  }
  // 253 + 2 = 255 is the last exponent that fits in eight bits.
  if (e >= 254) {
    // Too large for VAX F (and infinities, NaNs): the largest magnitude.
    const std::uint8_t sign = b[signExponentByte] & 0x80u;
    b[0] = 0xFF;
    b[1] = static_cast<std::uint8_t>(0x7F | sign);
    b[2] = 0xFF;
    b[3] = 0xFF;
    return;
  }
  reorder4(b, order);
  ++b[1];
}

bool allZero8(const std::uint8_t *b) {
  for (int i = 0; i < 8; ++i)
    if (b[i] != 0) return false;
  return true;
}

// The G exponent starts at bit 4 of this word, so 0x20 is two exponent steps: 1.0 goes from 0x4010
// to 0x3FF0.
void addToFirstWord(Bytes b, int amount) {
  const std::uint16_t w = static_cast<std::uint16_t>((b[0] | (b[1] << 8)) + amount);
  b[0] = static_cast<std::uint8_t>(w & 0xFF);
  b[1] = static_cast<std::uint8_t>(w >> 8);
}

void swapWordBytes(Bytes b) {
  for (int i = 0; i < 8; i += 2) {
    const std::uint8_t t = b[i];
    b[i] = b[i + 1];
    b[i + 1] = t;
  }
}

void reverseWords(Bytes b) {
  const std::uint8_t in[8] = {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
  for (int w = 0; w < 4; ++w) {
    b[2 * w] = in[2 * (3 - w)];
    b[2 * w + 1] = in[2 * (3 - w) + 1];
  }
}

}  // namespace vax_float

void vaxFToIeeeBig(void *element) { vax_float::vaxFToIeee(static_cast<vax_float::Bytes>(element), {1, 0, 3, 2}, 0); }

void vaxFToIeeeLittle(void *element) {
  vax_float::vaxFToIeee(static_cast<vax_float::Bytes>(element), {2, 3, 0, 1}, 3);
}

void ieeeBigToVaxF(void *element) {
  vax_float::ieeeToVaxF(static_cast<vax_float::Bytes>(element), {1, 0, 3, 2}, 0, 1);
}

void ieeeLittleToVaxF(void *element) {
  vax_float::ieeeToVaxF(static_cast<vax_float::Bytes>(element), {2, 3, 0, 1}, 3, 2);
}

void vaxGToIeeeBig(void *element) {
  const vax_float::Bytes b = static_cast<vax_float::Bytes>(element);
  // Zero must stay as it is; the subtraction would wrap its first word to 0xFFE0.
  if (vax_float::allZero8(b)) return;
  vax_float::addToFirstWord(b, -0x20);
  vax_float::swapWordBytes(b);
}

void vaxGToIeeeLittle(void *element) {
  const vax_float::Bytes b = static_cast<vax_float::Bytes>(element);
  if (vax_float::allZero8(b)) return;
  vax_float::addToFirstWord(b, -0x20);
  vax_float::reverseWords(b);
}

void ieeeBigToVaxG(void *element) {
  const vax_float::Bytes b = static_cast<vax_float::Bytes>(element);
  if (vax_float::allZero8(b)) return;
  vax_float::swapWordBytes(b);
  vax_float::addToFirstWord(b, 0x20);
}

void ieeeLittleToVaxG(void *element) {
  const vax_float::Bytes b = static_cast<vax_float::Bytes>(element);
  if (vax_float::allZero8(b)) return;
  vax_float::reverseWords(b);
  vax_float::addToFirstWord(b, 0x20);
}
