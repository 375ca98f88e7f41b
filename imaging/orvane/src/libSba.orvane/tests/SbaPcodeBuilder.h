// Builds pcode blocks for the tests: a header of tagged blocks and a
// program section of declarations and stack-machine programs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SbaEntries.h"
#include "SbaPcodeProgram.h"

namespace sba_testing {

using Words = std::vector<std::int16_t>;

struct PcodeProgramText {
  bool output;
  Words words;  // without the closing 255
};

inline Words operator+(Words a, const Words &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A program that stores `value` as its own result.
inline PcodeProgramText constantProgram(std::int32_t index, std::int32_t value, bool output = true) {
  return {output, {1, 4, static_cast<std::int16_t>(value >> 16), static_cast<std::int16_t>(value & 0xFFFF), 2,
                   static_cast<std::int16_t>(index)}};
}

inline std::vector<PcodeProgramText> constantPrograms(std::int32_t n) {
  std::vector<PcodeProgramText> programs;
  for (std::int32_t i = 0; i < n; ++i) programs.push_back(constantProgram(i, 10 * i + 1));
  return programs;
}

// The section: the declarations given, the version, the programs, the end.
inline Words programSection(const std::vector<PcodeProgramText> &programs, const Words &declarations = {}) {
  Words section = declarations + Words{253, 9, 7, static_cast<std::int16_t>(programs.size())};
  for (std::size_t i = 0; i < programs.size(); ++i) {
    section = section + Words{static_cast<std::int16_t>(i), static_cast<std::int16_t>(programs[i].output ? 1 : 0),
                              static_cast<std::int16_t>(programs[i].words.size() + 1)};
    section = section + programs[i].words + Words{255};
  }
  return section + Words{255};
}

// The header blocks given after the 251 block, the end word, one skipped
// word, then the section.
inline Words pcodeBlock(const Words &tags, const Words &section) {
  return Words{251, 2, 77, 78} + tags + Words{250, 0} + section;
}

inline Words swappedWords(Words words) {
  for (std::int16_t &w : words) {
    const auto u = static_cast<std::uint16_t>(w);
    w = static_cast<std::int16_t>(static_cast<std::uint16_t>(u << 8 | u >> 8));
  }
  return words;
}

// A record holding only a parsed program section, released at the end.
class ParsedProgram {
 public:
  explicit ParsedProgram(const Words &section) : words_(section) {
    pcode_ = static_cast<SbaPcode *>(std::calloc(1, sizeof(SbaPcode)));
    pcode_->program.position = words_.data();
    pcode_->program.end = words_.data() + words_.size();
    parseResult_ = SbaParsePcodeProgram(&pcode_->program, 0);
  }
  ~ParsedProgram() { SbaFreePcode(pcode_); }
  ParsedProgram(const ParsedProgram &) = delete;
  ParsedProgram &operator=(const ParsedProgram &) = delete;

  std::int32_t parseResult() const { return parseResult_; }
  SbaPcode *pcode() { return pcode_; }
  std::int32_t run(const std::vector<std::int32_t> &features = {}, const std::int16_t *planes = nullptr) {
    outputs.assign(200, -999999);
    count = -1;
    return SbaRunPcodeProgram(planes, pcode_, static_cast<std::int32_t>(features.size()), features.data(), 0, nullptr,
                              outputs.data(), 0, &count);
  }

  std::vector<std::int32_t> outputs;
  std::int32_t count = -1;

 private:
  Words words_;
  SbaPcode *pcode_ = nullptr;
  std::int32_t parseResult_ = 0;
};

}  // namespace sba_testing
