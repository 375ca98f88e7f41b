// The adaptive-sharpening settings and noise table a capability exports.
// The operand keeps its own copy of the noise table's values, so that it
// never outlives the arrays it was made from (nor reads freed ones).
#pragma once

#include <ostream>
#include <vector>

#include "OrvAdaptSharpParams.h"
#include "OrvNamedOperand.h"
#include "OrvNoiseTableView.h"

class OrvAdaptSharpOperand : public OrvNamedOperand<OrvAdaptSharpOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 931;

  OrvAdaptSharpOperand(const OrvAdaptSharpParams *record = nullptr, const OrvNoiseTableView *noise = nullptr)
      : OrvNamedOperand("adaptSharp", 812), params(record != nullptr ? *record : OrvAdaptSharpParams()) {
    if (noise == nullptr) return;
    noiseRows = noise->rows;
    noiseColumns = noise->columns;
    noiseName = noise->name;
    if (noise->rows > 0 && noise->columns > 0 && noise->table != nullptr)
      noiseTable.assign(noise->table, noise->table + static_cast<std::size_t>(noise->rows) * noise->columns);
    if (noise->rows > 0 && noise->vector != nullptr) noiseVector.assign(noise->vector, noise->vector + noise->rows);
  }

  // 202 "Failed in 'new OrvAdaptSharpOperand'." when no copy can be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  // "OrvAdaptSharpOperand", name and type, the parameter set and the
  // results.
  std::ostream &print(std::ostream &stream) override;

  void fields(OrvFieldVisitor &visitor) {
    params.fields(visitor);
    visitor.i32(201, noiseRows);
    visitor.i32(202, noiseColumns);
    visitor.f64Array(203, noiseTable);
    visitor.f64Array(204, noiseVector);
    visitor.text(205, noiseName);
  }
  // The tables read back are as large as their dimensions say (or empty).
  bool fieldsAgree() const {
    const auto rows = static_cast<std::size_t>(noiseRows < 0 ? 0 : noiseRows);
    const auto columns = static_cast<std::size_t>(noiseColumns < 0 ? 0 : noiseColumns);
    return (noiseTable.empty() || noiseTable.size() == rows * columns) &&
           (noiseVector.empty() || noiseVector.size() == rows);
  }
  // The noise table as the render builder reads it.
  OrvNoiseTableView noiseView() const {
    return {noiseRows, noiseColumns, noiseTable.empty() ? nullptr : noiseTable.data(),
            noiseVector.empty() ? nullptr : noiseVector.data(), noiseName};
  }

  OrvAdaptSharpParams params;
  std::int32_t noiseRows = 0;
  std::int32_t noiseColumns = 0;
  std::vector<double> noiseTable;
  std::vector<double> noiseVector;
  std::string noiseName;
};
