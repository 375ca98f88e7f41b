// The rendering capability's tuning: eleven values of the Sra parameter
// file, the gray point of the common gray-point file and the forward and
// backward tables of the exposure domain. Until the files arrive it holds
// defaults, with default tables from a video transfer curve (BT.709 form)
// on a logarithmic exposure scale: 1000 units a decade, 3000 for linear
// light 1.0.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "OrvError.h"

class OrvSraParams {
 public:
  // The tag of a record whose tables come later (sizes 0, no tables).
  struct NoTables {};

  // The defaults, then defaultInitLuts(8.0); when that fails, no tables
  // and both sizes 0.
  OrvSraParams();
  explicit OrvSraParams(NoTables);
  OrvSraParams(const OrvSraParams &) = delete;
  OrvSraParams &operator=(const OrvSraParams &) = delete;

  // Both tables anew for the current sizes, from the curve that reaches
  // linear light `maxExp` at the top code.
  OrvErrorPtr defaultInitLuts(float maxExp);
  std::ostream &print(std::ostream &stream) const;

  double sraAlpha = 0.95;
  double sraBeta = 0.7;
  double expGray = 0.18;
  double midtoneRange = 300.0;
  double highlightSlope = 10.0;
  double blackPoint = 0.0;
  double grayPoint = 2257.0;
  double whitePoint = 3903.0;
  double darkenOntoContrast = 0.0;
  double lightenOntoContrast = 0.0;
  double extraContrastStep = 0.0;
  double maxExp = 8.0;
  std::int16_t numForwardLut = 4096;
  std::int16_t numBackwardLut = 3904;
  std::unique_ptr<std::int16_t[]> m_pBackLut;
  std::unique_ptr<std::int16_t[]> m_pForwardLut;
};
