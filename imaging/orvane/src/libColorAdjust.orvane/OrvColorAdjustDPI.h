// The colour-button parameter file: the step of one press of the red,
// green, blue and neutral buttons, with its own key and version lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvColorAdjustDPI : public OrvDPI {
 public:
  // The default steps 25, 25, 25 and 75.
  OrvColorAdjustDPI();
  OrvColorAdjustDPI(float red, float green, float blue, float neutral);
  // The defaults, then the file; a reading error becomes the status.
  explicit OrvColorAdjustDPI(const std::string &path);
  // The cache key and flag start anew; the rest is assigned.
  OrvColorAdjustDPI(const OrvColorAdjustDPI &other);
  // Key, version, the four steps and the status.
  OrvColorAdjustDPI &operator=(const OrvColorAdjustDPI &other);
  ~OrvColorAdjustDPI() override;

  // 301 "Can't open '<path>'.", "Can't read parameters from '<path>'." or
  // "Error in line <n> of '<path>' during OrvColorAdjustDPI::readAscii().";
  // "colorButtonValue" is the step of every colour without its own line.
  OrvErrorPtr readAscii(const std::string &path);
  void getButtonValues(float &red, float &green, float &blue, float &neutral) const;
  // The key the file gives itself (empty without a key line).
  const std::string &declaredKey() const { return fileKey; }

  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The key and version with their NULs, then the four floats.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return static_cast<std::uint32_t>(fileKey.size() + version.size() + 18); }

  std::string fileKey;
  std::string version;
  float redButtonValue = 25.0f;
  float greenButtonValue = 25.0f;
  float blueButtonValue = 25.0f;
  float neutralButtonValue = 75.0f;
};
