// The noise estimation's parameter file: a KEY line naming the parameter
// set, an optional DEBUG line ("ON" or "OFF" and a name, which becomes the
// base key), and the estimator's settings. The cache keeps it as the base
// key, the flag, the set's key and a 104-byte settings record.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "AneParams.h"
#include "OrvDPI.h"

class OrvAneDpi : public OrvDPI {
 public:
  OrvAneDpi();
  // Defaults, then the file; a reading error becomes the status.
  explicit OrvAneDpi(const std::string &path);
  // The other's status when it is an error, else its keys, flag and
  // settings.
  OrvAneDpi(const OrvAneDpi &other);
  ~OrvAneDpi() override;

  // 301 "Unable to open '<path>'."; 8 for a missing or malformed KEY line;
  // 8 "Error in <path> {<reader's or check's message>}" for a settings
  // line that does not read or settings that fail AneParams::isValid.
  OrvErrorPtr readAscii(const std::string &path);
  // The DEBUG line: "ON"/"OFF" and a name set the flag and the base key;
  // anything else sets nothing. The stream is rewound.
  void parseDebug(std::istream &stream);
  // The KEY line's third token becomes the set's key; 8 "Syntax error
  // reading DPI key" or "DPI does not contain required KEY = <value>".
  // The stream is rewound.
  OrvErrorPtr parseDpiKey(std::istream &stream);
  // The set's key, under which the file is installed.
  const std::string &declaredKey() const { return dpiKey; }

  // "OrvAneDpi:", the key and debug lines, then the settings.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string dpiKey;
  AneParams params;
};
