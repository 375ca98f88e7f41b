// Sampled frames (six planes of 864 cells) and the records a balance pass
// takes, for the frame statistics, balance and order-statistics tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "SbaAxes.h"
#include "SbaPcodeBuilder.h"

namespace sba_testing {

struct Rgb {
  std::int32_t r, g, b;
};

// The plane set of a frame whose cell i has the channels colour(i).
inline std::vector<std::int16_t> planesOf(const std::function<Rgb(std::int32_t)> &colour) {
  std::vector<std::int16_t> planes(6 * 864);
  for (std::int32_t i = 0; i < 864; ++i) {
    const Rgb c = colour(i);
    planes[i] = static_cast<std::int16_t>(c.r);
    planes[864 + i] = static_cast<std::int16_t>(c.g);
    planes[1728 + i] = static_cast<std::int16_t>(c.b);
    planes[2592 + i] = static_cast<std::int16_t>(SbaAxes::n(c.r, c.g, c.b));
    planes[3456 + i] = static_cast<std::int16_t>(SbaAxes::gm(c.r, c.g, c.b));
    planes[4320 + i] = static_cast<std::int16_t>(SbaAxes::ill(c.r, c.b));
  }
  return planes;
}

// A grey frame with a textured (checkered) block in rows 8 … 15, columns
// `first` … `last`, and a slight tint elsewhere.
inline std::vector<std::int16_t> sceneFrame(std::int32_t level, std::int32_t first = 12, std::int32_t last = 23,
                                            std::int32_t tint = 6) {
  return planesOf([=](std::int32_t i) {
    const std::int32_t row = i / 36, column = i % 36;
    if (row >= 8 && row <= 15 && column >= first && column <= last) {
      const std::int32_t t = (row + column) % 2 == 0 ? 160 : -160;
      return Rgb{level + t, level + t + 4, level + t - 3};
    }
    return Rgb{level + tint + (i % 7), level + (i % 5), level - tint + (i % 3)};
  });
}

// Every request bit set, as a decoded pcode's tables start.
inline SbaStatsRequest fullRequest() {
  SbaStatsRequest r;
  for (std::uint16_t &w : r.word) w = 0xFFFF;
  return r;
}

// The balance settings a decoded pcode starts with.
inline SbaPcodeParams defaultParams() {
  SbaPcode *pcode = nullptr;
  const Words block = pcodeBlock({}, programSection(constantPrograms(31)));
  SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &pcode);
  const SbaPcodeParams params = pcode->params;
  SbaFreePcode(pcode);
  return params;
}

// A pcode whose 33 outputs read the frame's features: output 22 (the
// density shift) is half the negated mean N of all cells, outputs 31 and 32
// the textured count and the subject density.
inline Words balancePcode(const Words &tags = {}) {
  std::vector<PcodeProgramText> programs = constantPrograms(33);
  programs[22] = {true, {1, 6, 3, 7, 1, 4, 0, 2, 6, 2, 22}};
  programs[0] = {true, {1, 6, 0, 2, 0}};
  programs[31] = {true, {1, 6, 612, 2, 31}};
  programs[32] = {true, {1, 6, 719, 2, 32}};
  return pcodeBlock(tags, programSection(programs));
}

inline SbaFOSParams aimParams(std::int16_t r, std::int16_t g, std::int16_t b) {
  SbaFOSParams prm{};
  prm.fpo[0] = r, prm.fpo[1] = g, prm.fpo[2] = b;
  prm.pcwf = 50, prm.ix_pcwf = 60, prm.nonFlashAdj = 3;
  prm.fog = 900, prm.fxr = 50, prm.blk = -900, prm.bxr = 50;
  return prm;
}

// Switches of an upright frame with nothing else given.
inline std::vector<std::int8_t> uprightSwitches() {
  std::vector<std::int8_t> s(20, -1);
  s[0] = 0, s[1] = 0, s[2] = 0, s[3] = 0, s[4] = 0;
  return s;
}

}  // namespace sba_testing
