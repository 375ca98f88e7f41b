// A reading cursor over a narrow text with the state of a formatted input
// stream (good, failed, at end), so that values are read by the same rules
// in the host build and in the DLL, without the runtime's locale.
//
// Every read skips white space first (blank, tab, line feed, vertical tab,
// form feed, carriage return). A read that finds no value, or a number
// outside the target's range, fails: the characters it took stay taken, the
// target is left as it was, and every later read fails until `clear`.
#pragma once

#include <cstdint>
#include <string>

class PmtTextReader {
 public:
  explicit PmtTextReader(std::string text) : text_(std::move(text)) {}

  bool good() const { return !failed_ && position_ < text_.size(); }
  bool fail() const { return failed_; }
  bool atEnd() const { return position_ >= text_.size(); }
  void clear() { failed_ = false; }
  void setFailed() { failed_ = true; }

  // The next character, or -1 at the end.
  int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(text_[position_]); }
  void take() { ++position_; }

  void skipWhiteSpace();
  // An optional sign and decimal digits within [minimum, maximum].
  bool readInteger(std::int64_t minimum, std::int64_t maximum, std::int64_t &target);
  // An optional sign and decimal digits; a "-" negates within the width, as
  // the runtime's unsigned conversion does.
  bool readUnsignedInteger(std::uint64_t maximum, std::uint64_t &target);
  // [sign] digits [. digits] [e|E [sign] digits], or [sign] . digits...; a
  // number beyond the range of `maximum` fails.
  bool readReal(double maximum, double &target);
  // The next run of characters that are not white space.
  bool readWord(std::string &target);
  // Everything that is left, white space included.
  bool readRest(std::string &target);

 private:
  bool fails();
  // Takes a leading "+" or "-"; true for "-".
  bool takeSign();

  std::string text_;
  std::size_t position_ = 0;
  bool failed_ = false;
};
