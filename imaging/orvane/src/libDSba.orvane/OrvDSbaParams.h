// The digital scene balance's tuning in memory: the texts and scalars of
// its parameter file, the 27 vectors with one value per parameter set, the
// values of the selected set, and the forward table and grey point of the
// common rendering files.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvError.h"

struct OrvDSbaParams {
  static constexpr int kVectors = 27;
  // The vectors' file keys and dump labels, in their fixed order.
  static const char *const kVectorKeys[kVectors];
  static const char *const kVectorLabels[kVectors];

  // Selects set `index` (below 0: the first, past the last: the last) and
  // copies element `index` of each vector into its value; 1 when no set is
  // loaded.
  OrvErrorPtr setSetIndex(std::int32_t index);
  // The selected value of vector `vector` (0 to 26).
  double &selected(int vector);

  std::ostream &print(std::ostream &stream);

  std::string KEY, VERSION, DSBA_SRA_FWD_LUT_KEY, DSBA_SRA_DATA_KEY;
  double DSBA_NEU_OVER_CONSTRAINT = 0, DSBA_NEU_UNDER_CONSTRAINT = 0, DSBA_GM_OVER_CONSTRAINT = 0,
         DSBA_GM_UNDER_CONSTRAINT = 0, DSBA_ILL_OVER_CONSTRAINT = 0, DSBA_ILL_UNDER_CONSTRAINT = 0;
  double DSBA_NEU_BUTTON = 0, DSBA_GM_BUTTON = 0, DSBA_ILL_BUTTON = 0;
  double DSBA_EDGE_THRESH = 0, DSBA_EDGE_COEF = 0, DSBA_EDGE_CONST = 0, DSBA_WSRX_CONST = 0, DSBA_SFS_FACTOR = 0,
         DSBA_SFS_BEAK_ANGLE = 0, DSBA_SFS_BEAK_WIDTH = 0, DSBA_SFS_BEAK_MULT = 0, DSBA_SRS_SIGMA = 0,
         DSBA_SRS_MIN_CORR = 0, DSBA_SRS_ASPECT_RATIO = 0;
  double DSBA_RED_FPA = 0, DSBA_GREEN_FPA = 0, DSBA_BLUE_FPA = 0;
  double DSBA_RED_NEU = 0, DSBA_GREEN_NEU = 0, DSBA_BLUE_NEU = 0;
  double DSBA_RED_NEO = 0, DSBA_GREEN_NEO = 0, DSBA_BLUE_NEO = 0;
  double DSBA_CMM = 0;
  double SRA_GRAY_POINT = 0;
  double DSBA_PAX_RATIO = 0;
  std::int16_t DSBA_PAX_SIZE = 0;
  std::int16_t NUM_FORWARDLUT = 0;
  std::vector<std::int16_t> FORWARDLUT;
  std::int16_t DSBA_NUM_SETS = 0;
  std::int16_t M_SELECTED_SET = -1;
  std::array<std::vector<double>, kVectors> vectors;
};
