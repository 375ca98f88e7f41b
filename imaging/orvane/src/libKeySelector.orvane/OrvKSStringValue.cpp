#include "OrvKSStringValue.h"

#include <iomanip>

OrvKSStringValue::OrvKSStringValue(std::int32_t length) : length(length) {}

OrvKSValue *OrvKSStringValue::clone() const { return new OrvKSStringValue(*this); }
// Made fresh for each call (the type word is not kept in a shared buffer).
std::string OrvKSStringValue::getTypeName() const { return "c" + std::to_string(length); }
std::int32_t OrvKSStringValue::getSize() const { return length; }
int OrvKSStringValue::defaultWidth() const { return length + 1; }

void OrvKSStringValue::setFromBytes(const void *bytes) {
  low = static_cast<const char *>(bytes);
  high = low;
}

void OrvKSStringValue::parse(const std::string &token) {
  OrvKSValue::parse(token);
  // "(a,b)": the text up to the first "," after "(" and from there up to the
  // first ")" after it; without all three in this order the token is the value.
  const auto open = token.find('(');
  const auto comma = open == std::string::npos ? std::string::npos : token.find(',', open + 1);
  const auto close = comma == std::string::npos ? std::string::npos : token.find(')', comma + 1);
  if (close == std::string::npos) {
    low = high = token;
    return;
  }
  low = token.substr(open + 1, comma - open - 1);
  high = token.substr(comma + 1, close - comma - 1);
  if (low.compare(high) > 0) low.swap(high);
}

bool OrvKSStringValue::matches(const OrvKSValue &other) const {
  const auto *parameter = dynamic_cast<const OrvKSStringValue *>(&other);
  return parameter != nullptr && sameFlag(*parameter) && low.compare(parameter->high) <= 0 &&
         high.compare(parameter->low) >= 0;
}

void OrvKSStringValue::print(std::ostream &stream, int width) const {
  if (!specified) return OrvKSValue::print(stream, width);
  stream << std::left << std::setw(fieldWidth(width)) << (low == high ? low : "(" + low + "," + high + ")");
}
