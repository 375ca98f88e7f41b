// The scene-balance parameter file's values, in the order of its keys:
// 16-bit numbers, the two neutral constraints, then the texts. The
// parameter-file class owns the record, gives its defaults and checks it;
// the native library lays the numeric keys out in the same order.
#pragma once

#include <cstdint>
#include <ostream>

struct SbaParams {
  static constexpr int kTextSize = 128;

  std::int16_t fpa[3];
  std::int16_t neu[3];
  std::int16_t neo[3];
  std::int16_t fosOn;
  std::int16_t useHistory;
  std::int16_t fmt;
  std::int16_t dmd[3];
  std::int16_t fpo[3];
  std::int16_t pcls;
  std::int16_t pcwf;
  std::int16_t ix_pcwf;
  std::int16_t nonFlashAdj;
  std::int16_t cmm;
  std::int16_t fog;
  std::int16_t fxr;
  std::int16_t blk;
  std::int16_t bxr;
  std::int16_t ll1;
  std::int16_t ll2;
  std::int16_t ll3;
  std::int16_t mff;
  std::int16_t maxFramesToFos;
  std::int16_t splicePct;
  std::int16_t orderFpoLowSatLimit;
  std::int16_t orderFpoHighSatLimit;
  std::int16_t orderFpoMinWeight;
  std::int16_t orderFpoMaxWeight;
  std::int16_t orderFpoUseExpandedSatLimit;
  std::int16_t minPeakHeight;
  // A tenth of the file's value.
  std::int16_t minPeakDist;
  double neutralUnderConstraint;
  double neutralOverConstraint;
  std::int16_t neutralButton;
  std::int16_t neutralBalancePoint;
  std::int16_t writeDebugImages;
  std::int16_t useDMD;
  std::int16_t minDmin[3];
  // Up to 127 characters and a terminating zero each.
  char debugDir[kTextSize];
  char key[kTextSize];
  char pcode[kTextSize];
  char scannerName[kTextSize];
  char sfsTable[kTextSize];
  char version[kTextSize];
};

// The parameter dump: a heading line, then one labelled line per field.
std::ostream &operator<<(std::ostream &stream, const SbaParams &params);
