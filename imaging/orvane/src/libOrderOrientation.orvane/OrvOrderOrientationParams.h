// The order-orientation tuning, also the byte image of its parameter file:
// 51 doubles, little-endian, no padding (408 bytes). The probability tables
// (entry 0 always 0) and the thresholds are the two parts the orientation
// maths takes by value.
#pragma once

#include <cstddef>
#include <ostream>

struct OrvOrderOrientationTables {
  double R[8];
  double G[4];
  double B[2];
  double SM[11];
  double UG[9];
};

struct OrvOrderOrientationThresholds {
  double rmwxt[3];
  double gywxt[2];
  double bwxt;
  double biat;
  double gllim;
  double smlt[2];
  double smtd[2];
  double uglt;
  double ugtd;
};

struct OrvOrderOrientationParams {
  double prior;
  double upperProbLimit;
  double lowerProbLimit;
  OrvOrderOrientationTables tables;
  OrvOrderOrientationThresholds thresholds;

  // "OrvOrderOrientationParams:", the three probabilities, every table
  // entry and the thresholds.
  std::ostream &print(std::ostream &stream) const;
};

static_assert(sizeof(OrvOrderOrientationParams) == 408, "the parameter file's byte image");
static_assert(offsetof(OrvOrderOrientationParams, tables) == 24, "R at 24");
static_assert(offsetof(OrvOrderOrientationParams, thresholds) == 296, "rmwxt at 296");
