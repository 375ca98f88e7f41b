// The options of a frame's scanner tables (SCPLut-scanner-prod-gen-<scanner>-
// <product>-<generation>.dpi): whether the tables are built, how the
// builder places their offsets, limits and weights the correction, and
// which balance the colour-negative path takes its shifts from.
//
// Every field starts at zero or false, so a frame for which no file is
// found, or a file that leaves a key out, holds no value that was never
// set.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"

class OrvSCPLutDPI : public OrvDPI {
 public:
  static constexpr std::uint32_t kByteSize = 32;

  OrvSCPLutDPI();
  // The file over the empty record; a reading error becomes the status and
  // what was read before it stays.
  explicit OrvSCPLutDPI(const std::string &path);
  OrvSCPLutDPI(const OrvSCPLutDPI &other);
  // The nine values (and key and flag); the status is left alone.
  OrvSCPLutDPI &operator=(const OrvSCPLutDPI &other);
  ~OrvSCPLutDPI() override;

  OrvErrorPtr readAscii(const std::string &path);

  // "OrvSCPLutDPI:" and one line per value, booleans as 1 or 0.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The 32-byte record, little-endian, padding zero.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  bool m_modifyDmin = false;
  std::int16_t m_offsetOption = 0;
  bool m_useSCPLut = false;
  bool m_runSCPAfterLut = false;
  bool m_visualWeighting = false;
  std::int16_t m_ntdChoice = 0;
  std::int16_t m_ctdChoice = 0;
  double m_proportionalCorrection = 0.0;
  double m_slopeDeltaThreshold = 0.0;
};
