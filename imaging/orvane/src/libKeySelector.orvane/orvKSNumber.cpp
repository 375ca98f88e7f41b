/*
 * Reads numbers off the front of a rule token and moves a cursor past what was read. The two range
 * functions chain the integer or float reader around the opening parenthesis and the comma, so
 * both numbers must parse before they return true.
 */
#include "orvKSNumber.h"

#include <cstdlib>

namespace orv_ks_number {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one integer at `text` (leading white space and a sign allowed) and
// moves `text` past it; false when no digit follows.
bool readInteger(const char *&text, std::int64_t &value) {
  const char *cursor = text;
  while (isSpace(*cursor)) ++cursor;
  bool negative = false;
  if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
  if (*cursor < '0' || *cursor > '9') return false;
  std::uint64_t magnitude = 0;
  // Unsigned arithmetic makes too many digits wrap instead of overflowing a signed value, and lets
  // the most negative number be formed in the next line.
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*cursor - '0');
  value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
  text = cursor;
  return true;
}

bool readFloat(const char *&text, float &value) {
  char *end = nullptr;
  value = std::strtof(text, &end);
  if (end == text) return false;
  text = end;
  return true;
}

}  // namespace orv_ks_number

std::int64_t orvKSLeadingInteger(const char *text) {
  std::int64_t value = 0;
  return orv_ks_number::readInteger(text, value) ? value : 0;
}

bool orvKSIntegerRange(const char *token, std::int64_t &first, std::int64_t &second) {
  const char *cursor = token;
  // Each test runs only if the one before it passed, so the cursor does not step past the token's
  // end. A token such as "(5,x)" has already written 5 to first when false comes back.
  if (*cursor++ != '(' || !orv_ks_number::readInteger(cursor, first) || *cursor++ != ',') return false;
  return orv_ks_number::readInteger(cursor, second);
}

bool orvKSFloatRange(const char *token, float &first, float &second) {
  const char *cursor = token;
  if (*cursor++ != '(' || !orv_ks_number::readFloat(cursor, first) || *cursor++ != ',') return false;
  return orv_ks_number::readFloat(cursor, second);
}
