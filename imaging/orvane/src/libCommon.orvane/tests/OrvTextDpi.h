// A parameter file kept as its text, for tests and benchmarks of the
// folder scans; a file holding "bad" cannot be read.
#pragma once

#include <cstring>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "orvNoError.h"
#include "orvReadTextFile.h"

class TextDpi : public OrvDPI {
 public:
  TextDpi() = default;
  explicit TextDpi(const std::string &path) {
    if (orvReadTextFile(path, text) != OrvTextFileStatus::read || text == "bad")
      setStatus(OrvError::createFromString(301, "TextDpi::readAscii", "Can't open '" + path + "'.", "test", 1));
  }
  std::ostream &print(std::ostream &stream) override { return stream << text; }
  OrvDPI *clone() override { return new TextDpi(*this); }
  OrvErrorPtr copyToBytes(void *bytes) override {
    std::memcpy(bytes, text.data(), text.size());
    return orvNoError;
  }
  OrvErrorPtr initializeFromBytes(const void *) override { return orvNoError; }
  std::uint32_t byteSize() override { return static_cast<std::uint32_t>(text.size()); }
  std::string text;
};
