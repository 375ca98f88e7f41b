// The pedestal filter's settings: one value record that travels from the
// parameter file through the capability, the operands (the Pfd and the
// Shasta operand carry it in their tag forms) and the image operation into
// the filter engine.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvFieldVisitor.h"

struct PfdParams {
  // The tags of the first numeric field; the others follow one by one. The
  // texts have no tag.
  void fields(OrvFieldVisitor &visitor, std::int32_t first = 101) {
    visitor.i32(first, nLevels);
    visitor.i32(first + 1, minPyramidDimension);
    visitor.f64(first + 2, pedestalSigma);
    visitor.i32Array(first + 3, gradientThresholdVec);
    visitor.f64(first + 4, residualThresholdFactor);
    visitor.i32(first + 5, controlSignalThreshold);
    visitor.f64(first + 6, controlSignalGain);
    visitor.i32(first + 7, nBaseFilterPasses);
  }

  // Clamps the record into its ranges and fits the pyramid depth to an
  // image whose smaller side is `minDimension` pixels: 0 when nothing had
  // to change, -1 otherwise. It never fails. An empty threshold list stays
  // empty (there is no entry to repeat); the engine refuses it.
  std::int32_t validate(std::int32_t minDimension);

  std::int32_t nLevels = 8;
  std::int32_t minPyramidDimension = -1;
  double pedestalSigma = 0.9;
  std::vector<std::int32_t> gradientThresholdVec{82, 82, 74, 65, 57, 49, 49};
  double residualThresholdFactor = 0.8;
  std::int32_t controlSignalThreshold = 60;
  double controlSignalGain = 1.4;
  std::int32_t nBaseFilterPasses = 1;
  std::string key;
  std::string version;
};

// "PfdParams:" and one indented line per numeric field; the texts are not
// printed.
std::ostream &operator<<(std::ostream &stream, const PfdParams &params);
// The form the parameter file, capability and operand dumps use: a heading
// line, the record, and an empty line.
std::ostream &printPfdParams(std::ostream &stream, const PfdParams &params);
