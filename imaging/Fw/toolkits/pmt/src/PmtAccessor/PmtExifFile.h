// What the Exif accessor needs of an open Exif JPEG file: its tags by
// directory (location code) and number, its FlashPix audio stream and its
// quantisation tables. The Exif JPEG library answers these through its
// handle functions; statuses are theirs (0 success, 4000 tag or directory
// absent, 19 failure).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PmtStoredValues.h"

// One tag on its way to or from the file: number, field type, count,
// location code, write mode and the values (rationals as floats).
struct PmtExifTagEntry {
  std::uint16_t tag = 0;
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::int32_t location = 19;
  std::int32_t writeMode = 0;
  PmtStoredValues values;
};

class PmtExifFile {
 public:
  virtual ~PmtExifFile() = default;

  virtual std::int32_t getTag(std::int32_t location, std::uint32_t tag, PmtExifTagEntry &entry) = 0;
  // Creates or replaces the tag (write mode 3), making its directory.
  virtual std::int32_t setTag(const PmtExifTagEntry &entry) = 0;
  virtual std::int32_t hasAudio(bool &present) = 0;
  virtual std::int32_t getAudioSize(std::int32_t &size) = 0;
  virtual std::int32_t readAudio(unsigned char *buffer, std::int32_t length, std::int32_t &done) = 0;
  virtual std::int32_t writeAudio(const unsigned char *data, std::int32_t length, std::int32_t &done) = 0;
  // The tables of components 0, 1 and 2 and a fourth, each empty or 65
  // words: a header word, then the 64 values in natural order.
  virtual std::int32_t getQuantTables(std::array<std::vector<std::uint16_t>, 4> &tables) = 0;
};
