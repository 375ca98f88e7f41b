// The dye-fade capability's record of 256 bytes: sixty-four words, the
// first two signed 32-bit, then sixty-one floats, and a last word of which
// the first two bytes travel. The words' names are the capability's.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvDyefadeRecord {
  // The tag form's order: w0, w1 (145, 146); w2..w19 (147..164); w20..w42
  // (119..141); w43..w54 (101..112); w55 (118); w56..w59 (113..116);
  // w60..w62 (142..144); the two bytes of w63 (117, 165).
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(145, w0);
    visitor.i32(146, w1);
    const auto run = [&](std::int32_t firstWord, std::int32_t lastWord, std::int32_t firstTag) {
      for (std::int32_t w = firstWord; w <= lastWord; ++w) visitor.f32(firstTag + w - firstWord, words[w - 2]);
    };
    run(2, 19, 147);
    run(20, 42, 119);
    run(43, 54, 101);
    run(55, 55, 118);
    run(56, 59, 113);
    run(60, 62, 142);
    visitor.byte(117, last[0]);
    visitor.byte(165, last[1]);
  }

  std::int32_t w0 = 0;
  std::int32_t w1 = 0;
  float words[61] = {};
  std::uint8_t last[4] = {};
};

static_assert(sizeof(OrvDyefadeRecord) == 256, "sixty-four 4-byte words");
