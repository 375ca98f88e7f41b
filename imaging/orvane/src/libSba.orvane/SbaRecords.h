// The records the scene-balance routines exchange with their callers: the
// frame statistics, the exposure record, the order statistics and their
// parameters, the preference parameters and record, the SCP settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SbaLayout.h"

// Per frame; shorts 0 … 13 are the header, 32-bit slots from 15 on the
// statistics (pcode feature f is slot 15 + f), bytes 3104 … 3967 the class
// map (the sampling step's per-sample flags).
union SbaFrameStats {
  std::int16_t shorts[1984];
  std::int32_t slots[992];
  std::uint8_t bytes[3968];
};
static_assert(sizeof(SbaFrameStats) == 3968, "SbaFrameStats layout");

constexpr std::int32_t kSbaFirstFeatureSlot = 15;
constexpr std::int32_t kSbaFeatureCount = 720;
constexpr std::int32_t kSbaClassMapByte = 3104;

struct SbaExposureRecord {
  std::int16_t tsxd[3];
  std::int16_t prelim_tsxd[3];
  std::int16_t ave_den[4];
  std::int16_t min_den[4];
  std::int16_t max_den[4];
  std::int16_t unweighted[2];
  std::int16_t ave_hue;
  std::int16_t ave_sat;
  std::int16_t edgeave[4];
  std::int16_t efreq;
  std::int16_t lrc, lbc, rrc, rbc;
  std::int16_t fb_prnt;
  std::int16_t framefpo[3];
  std::int16_t classification[5];
  std::int16_t modelUsed[5];
  std::int16_t exposureLevel;
  std::int16_t green_efreq;
  std::int16_t sfsMethod;
  std::int16_t numpred;
  std::int16_t pred[150];
};
static_assert(sizeof(SbaExposureRecord) == 398, "SbaExposureRecord layout");

struct SbaFOSResults {
  std::int16_t orderFpo[3];
  std::int16_t fosOrderAvg[3];
  std::int16_t fosDmin[3];
  std::int16_t gmSlope;
  std::int16_t gmOffset;
  std::int16_t illSlope;
  std::int16_t illOffset;
  std::int16_t theta;
  std::int16_t ofpoMethod;
  std::int16_t numPixels;
  std::int16_t gmRSquare;
  std::int16_t illRSquare;
};
static_assert(sizeof(SbaFOSResults) == 36, "SbaFOSResults layout");

// The roll's neutral point (`orderFpo`) carries the colour of the roll's
// greys this N above a frame's neutral level, about a stop and a half on a
// film of normal contrast: a balance to the roll's point (colour source
// 0x30) carries the point along the grey line's slopes to the frame's level,
// and a frame that takes its colour from its own balance takes that colour
// instead (the scene-balance capability's second pass).
// Offsets alone make a film whose layers differ in contrast neutral at one
// level only, and a cast shows most in the light greys, where the encoding
// is steepest (chosen on the tuning scenes: 260, 330, 390, 450, 520 gave
// worst grey chroma .091, .076, .066, .056, .063).
constexpr double kSbaRollColourAbove = 450.0;

// `ofpoMethod` of a roll whose neutral point was taken from its greys.
constexpr std::int16_t kSbaPointFromRollGreys = 3;

// The roll's colour (GM, ILL) for a frame whose neutral level is frameN: the
// roll's point carried along the roll's grey line to that level (with
// `Preference`).
void sbaRollColourAt(const SbaFOSResults &roll, double frameN, double &gm, double &ill);

// The aim and order parameters (19 shorts); shorts 14 … 18 are the
// distance weighting of the order statistics.
struct SbaFOSParams {
  std::int16_t fpo[3];
  std::int16_t dmd[3];
  std::int16_t pcwf, ix_pcwf, nonFlashAdj;
  std::int16_t fog, fxr, blk, bxr;
  std::int16_t mff;
  std::int16_t orderFpoLowSatLimit, orderFpoHighSatLimit, orderFpoMinWeight, orderFpoMaxWeight;
  std::int16_t orderFpoUseExpandedSatLimit;
};
static_assert(sizeof(SbaFOSParams) == 38, "SbaFOSParams layout");

// The preference parameters (72 bytes).
struct SbaPrefsRecord {
  std::int16_t fpo[3];
  std::int16_t fpa[3];
  std::int16_t neu[3];
  std::int16_t neo[3];
  std::int16_t dmd[3];
  std::int16_t pcls;
  std::int16_t pcwf, ix_pcwf, nonFlashAdj;
  std::int16_t fmt;
  std::int16_t sectorRows, sectorColumns;
  std::uint32_t sectorTable;  // a 32-bit address; not read
  std::int16_t cmm, fog, fxr, blk, bxr, ll1, ll2;
  std::int16_t fixed140;
  std::int16_t mff;
  std::int16_t lowerLimit, upperLimit, balancePoint;
};
static_assert(sizeof(SbaPrefsRecord) == 72, "SbaPrefsRecord layout");
static_assert(offsetof(SbaPrefsRecord, cmm) == 48 && offsetof(SbaPrefsRecord, lowerLimit) == 66, "SbaPrefsRecord");

// What the preference writes (398 bytes).
struct SbaPreferenceRecord {
  std::int16_t fb_prnt;
  std::int16_t balancePoint[3];
  std::int16_t shifts[3];
  std::int16_t ave_den[4];
  std::int16_t min_den[4];
  std::int16_t max_den[4];
  std::int16_t tsxd[2];
  std::int16_t unweighted[2];
  std::int16_t ave_hue;
  std::int16_t ave_sat;
  std::int16_t unused50[2];
  std::int16_t modelUsed[5];
  std::int16_t classification[5];
  std::int16_t unused74[4];
  std::int16_t exposureLevel;
  std::int16_t numpred;
  std::int16_t pred[150];
  std::int16_t zero[2];
  std::int16_t lrc, lbc, rrc, rbc;
};
static_assert(sizeof(SbaPreferenceRecord) == 398, "SbaPreferenceRecord layout");
static_assert(offsetof(SbaPreferenceRecord, exposureLevel) == 82 && offsetof(SbaPreferenceRecord, lrc) == 390,
              "SbaPreferenceRecord offsets");

// The frame's switches (the balance routine's command record): camera and
// scene facts of the frame's information record, −2 "not given", −1
// "unknown"; bytes 15 … 19 the capture's year, month, day, hour, minute.
struct SbaSwitches {
  std::int8_t bytes[20];
};
static_assert(sizeof(SbaSwitches) == 20, "SbaSwitches layout");

struct SbaSCPSettings {
  std::int16_t offsetOption;
  std::int16_t visualWeighting;
  std::int32_t unused;
  double strength;
  double limit;
};
static_assert(sizeof(SbaSCPSettings) == 24, "SbaSCPSettings layout");
