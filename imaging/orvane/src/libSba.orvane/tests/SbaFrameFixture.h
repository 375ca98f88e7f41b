// Sampled frames (six planes of 864 cells) and the records a balance pass
// takes, for the frame statistics, balance and order-statistics tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "SbaAxes.h"
#include "SbaPcodeBuilder.h"
#include "SbaRecords.h"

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

// A frame as the roll pass takes it: its planes, switches and the record
// its first pass left.
struct FosFrame {
  std::vector<std::int16_t> planes;
  std::vector<std::int8_t> switches = uprightSwitches();
  SbaFrameStats work{};
};

// A film whose layers differ in contrast (gammas 0.70, 0.62, 0.55, as red,
// green and blue) has a grey line that leans towards red-minus-blue as the
// density rises, and its base lies on the line's foot, far below the aim
// (1800): the grey t units of green above the aim.
inline Rgb leaningGrey(std::int32_t t) { return Rgb{1800 + t * 70 / 62, 1800 + t, 1800 + t * 55 / 62}; }

// A frame of that film whose cells run along its grey line from 300 below
// `level` to 300 above, `shift` off it towards blue (red less, blue more
// by as much: a pale blue subject), its first `cells` cells textured; its
// record holds the film's base as the minimum and the grey's colour at
// `level` as the frame's mean.
inline FosFrame leaningFrame(std::int32_t level, std::int32_t cells, std::int32_t shift = 0) {
  FosFrame f;
  f.planes = planesOf([&](std::int32_t i) {
    const Rgb g = leaningGrey(level + (i % 41) * 15 - 300);
    return Rgb{g.r - shift, g.g, g.b + shift};
  });
  const Rgb base = leaningGrey(-1400), mean = leaningGrey(level);
  f.work.shorts[0] = static_cast<std::int16_t>(base.r), f.work.shorts[1] = static_cast<std::int16_t>(base.g);
  f.work.shorts[2] = static_cast<std::int16_t>(base.b);
  f.work.slots[19] = f.work.slots[495] = SbaAxes::gm(mean.r - 1800, mean.g - 1800, mean.b - 1800);
  f.work.slots[20] = f.work.slots[496] = SbaAxes::ill(mean.r - 1800, mean.b - 1800);
  f.work.slots[627] = cells;
  std::int32_t marked = 0;
  for (std::int32_t row = 1; row <= 22 && marked < cells; ++row)
    for (std::int32_t column = 1; column <= 34 && marked < cells; ++column, ++marked)
      f.work.bytes[kSbaClassMapByte + row * 36 + column] = 1;
  return f;
}

}  // namespace sba_testing
