// Reads white-space separated numbers from a text the way the C library's
// "%d", "%f" and "%lf" conversions take them, but through std::from_chars,
// so that neither the process's locale nor the runtime's scanf decides what
// a decimal point is.
#pragma once

#include <cstdint>
#include <string>

class FDTextScanner {
 public:
  explicit FDTextScanner(std::string text) : text(std::move(text)) {}

  // False at the end of the text or when no number of the type starts the
  // next token; the value is then left as it was.
  bool next(std::int32_t &value);
  bool next(float &value);
  bool next(double &value);

 private:
  template <class T>
  bool scan(T &value);

  std::string text;
  std::size_t position = 0;
};
