// Which contrast a film gets, and which look-up-table file a contrast
// has. Films are keyed by one signed 16-bit number: a DX code (product
// code × 32, plus generation code × 2 + 1 when there is one), 8192 for
// the default film, and the negated film speed for a film known by its
// speed alone.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "OrvError.h"

class OrvFugcMapping {
 public:
  static constexpr std::int16_t kDefaultFilm = 8192;

  // -1 stands for a code or speed that is not given ("X").
  static OrvErrorPtr constructKey(std::int32_t dx1, std::int32_t dx2, std::int16_t &key);
  static OrvErrorPtr constructKey(std::int32_t filmSpeed, std::int16_t &key);

  // The LUT key of exactly that contrast, or empty text.
  OrvErrorPtr find(float contrast, std::string &lutKey) const;
  // The nearest table contrast above (below) `contrast` with its key;
  // -1.0 and empty text when there is none.
  OrvErrorPtr getHigherContrast(float contrast, float &next, std::string &lutKey) const;
  OrvErrorPtr getLowerContrast(float contrast, float &next, std::string &lutKey) const;
  // The film's contrast and that contrast's key, when the film has one
  // and the contrast has a table; else -1.0 and empty text.
  OrvErrorPtr findMapping(std::int16_t filmKey, float &contrast, std::string &lutKey) const;
  OrvErrorPtr findMapping(std::int32_t dx1, std::int32_t dx2, float &contrast, std::string &lutKey) const;
  OrvErrorPtr findMappingOfSpeed(std::int32_t filmSpeed, float &contrast, std::string &lutKey) const;
  // The first entry of a key wins: a later one is passed over.
  OrvErrorPtr insert(float contrast, const std::string &lutKey);
  OrvErrorPtr insertContrastMapping(std::int16_t filmKey, float contrast);
  OrvErrorPtr insertContrastMapping(std::int32_t dx1, std::int32_t dx2, float contrast);
  OrvErrorPtr insertContrastMappingOfSpeed(std::int32_t filmSpeed, float contrast);
  // The LUT keys the films lead to (each once), and 1 when the default
  // film is missing or a film's contrast has no table.
  OrvErrorPtr verify(std::vector<std::string> &keys) const;

  // The film count, the films (key, contrast), the contrast count, the
  // contrasts (contrast, key with its NUL).
  std::uint32_t byteSize() const;
  OrvErrorPtr copyToBytes(void *bytes) const;
  OrvErrorPtr initializeFromBytes(const void *bytes);
  std::ostream &print(std::ostream &stream) const;

  std::map<std::int16_t, float> films;
  std::map<float, std::string> contrasts;
};
