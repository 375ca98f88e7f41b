#include "PmtTextReader.h"

#include "pmtDecimalToReal.h"

namespace pmt_text_reader {

bool isWhiteSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace pmt_text_reader

using pmt_text_reader::isDigit;
using pmt_text_reader::isWhiteSpace;

bool PmtTextReader::fails() {
  failed_ = true;
  return false;
}

bool PmtTextReader::takeSign() {
  if (peek() != '+' && peek() != '-') return false;
  const bool negative = peek() == '-';
  take();
  return negative;
}

void PmtTextReader::skipWhiteSpace() {
  while (!atEnd() && isWhiteSpace(peek())) take();
}

bool PmtTextReader::readInteger(std::int64_t minimum, std::int64_t maximum, std::int64_t &target) {
  if (failed_) return false;
  skipWhiteSpace();
  const bool negative = takeSign();
  if (!isDigit(peek())) return fails();
  // Magnitudes beyond the widest target only need to be known as too large.
  std::uint64_t magnitude = 0;
  bool tooLarge = false;
  for (; isDigit(peek()); take()) {
    if (magnitude > 0xFFFFFFFFull) tooLarge = true;
    else magnitude = magnitude * 10 + static_cast<std::uint64_t>(peek() - '0');
  }
  if (tooLarge) return fails();
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (value < minimum || value > maximum) return fails();
  target = value;
  return true;
}

bool PmtTextReader::readUnsignedInteger(std::uint64_t maximum, std::uint64_t &target) {
  std::int64_t value = 0;
  if (!readInteger(-static_cast<std::int64_t>(maximum), static_cast<std::int64_t>(maximum), value)) return false;
  target = value < 0 ? (maximum + 1 + static_cast<std::uint64_t>(value)) & maximum : static_cast<std::uint64_t>(value);
  return true;
}

bool PmtTextReader::readReal(double maximum, double &target) {
  if (failed_) return false;
  skipWhiteSpace();
  const bool negative = takeSign();
  std::string digits;
  std::int64_t exponent = 0;
  bool anyDigit = false;
  for (; isDigit(peek()); take()) {
    anyDigit = true;
    digits += static_cast<char>(peek());
  }
  if (peek() == '.') {
    take();
    for (; isDigit(peek()); take()) {
      anyDigit = true;
      digits += static_cast<char>(peek());
      --exponent;
    }
  }
  if (!anyDigit) return fails();
  if (peek() == 'e' || peek() == 'E') {
    // The exponent mark belongs to the number only when digits follow it.
    const std::size_t mark = position_;
    take();
    const bool negativeExponent = takeSign();
    if (!isDigit(peek())) {
      position_ = mark;
    } else {
      std::int64_t written = 0;
      for (; isDigit(peek()); take())
        if (written < 100000) written = written * 10 + (peek() - '0');
      exponent += negativeExponent ? -written : written;
    }
  }
  const double magnitude = pmtDecimalToReal(digits, exponent);
  if (!(magnitude <= maximum)) return fails();
  target = negative ? -magnitude : magnitude;
  return true;
}

bool PmtTextReader::readWord(std::string &target) {
  if (failed_) return false;
  skipWhiteSpace();
  if (atEnd()) return fails();
  target.clear();
  for (; !atEnd() && !isWhiteSpace(peek()); take()) target += static_cast<char>(peek());
  return true;
}

bool PmtTextReader::readRest(std::string &target) {
  if (failed_ || atEnd()) return fails();
  target.assign(text_, position_, std::string::npos);
  position_ = text_.size();
  return true;
}
