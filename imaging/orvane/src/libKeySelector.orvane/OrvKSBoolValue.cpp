/*
 * Reads, compares and prints a one-byte flag: a rule's word becomes 0 or 1, a scene's byte is
 * stored unchanged, and a match needs equal bytes and equal specified flags.
 */
#include "OrvKSBoolValue.h"

#include <iomanip>

OrvKSValue *OrvKSBoolValue::clone() const { return new OrvKSBoolValue(*this); }
std::string OrvKSBoolValue::getTypeName() const { return "bool"; }
std::int32_t OrvKSBoolValue::getSize() const { return 1; }
int OrvKSBoolValue::defaultWidth() const { return 6; }

void OrvKSBoolValue::setFromBytes(const void *bytes) { value = *static_cast<const unsigned char *>(bytes); }

void OrvKSBoolValue::parse(const std::string &token) {
  OrvKSValue::parse(token);
  // "true" in any case; every other word is false.
  static const char kTrue[] = "true";
  bool isTrue = token.size() == 4;
  // Setting bit 0x20 turns 'T' (0x54) into 't' (0x74) and leaves lower case unchanged; the length
  // test keeps the index within the token.
  for (std::size_t i = 0; isTrue && i < 4; ++i) isTrue = (token[i] | 0x20) == kTrue[i];
  value = isTrue ? 1 : 0;
}

bool OrvKSBoolValue::matches(const OrvKSValue &other) const {
  const auto *parameter = dynamic_cast<const OrvKSBoolValue *>(&other);
  return parameter != nullptr && sameFlag(*parameter) && value == parameter->value;
}

void OrvKSBoolValue::print(std::ostream &stream, int width) const {
  if (!specified) return OrvKSValue::print(stream, width);
  stream << std::left << std::setw(fieldWidth(width)) << (value != 0 ? "true" : "false");
}
