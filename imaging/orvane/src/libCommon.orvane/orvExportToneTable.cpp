/*
 * Assembles a three-step pack (forward matrix, table, inverse matrix) in a local pointer and hands
 * it over as the last step. The caller's pack is cleared at the start, so after a failure it is
 * empty rather than partly filled or left from an earlier export.
 */
#include "orvExportToneTable.h"

#include <new>

#include "OrvLut.h"
#include "OrvMatrix.h"
#include "orvNoError.h"

namespace orv_export_tone_table {

// Each row gives one output. Red 30, green 60, blue 120 become mean 70 and differences -7.5 and
// 45; `kInverse` turns these back into 30, 60, 120. Its first column is all ones, so a table that
// lifts the mean to 80 yields 40, 70, 130: every colour moves by the same 10. The two matrices
// must be changed together.
const double kForward[9] = {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, -0.25, 0.5, -0.25, -0.5, 0.0, 0.5};
const double kInverse[9] = {1.0, -2.0 / 3.0, -1.0, 1.0, 4.0 / 3.0, 0.0, 1.0, -2.0 / 3.0, 1.0};

}  // namespace orv_export_tone_table

OrvErrorPtr orvExportToneTable(const std::string &packName, const std::string &forwardName,
                               const std::string &tableName, const std::string &inverseName,
                               const std::int16_t (&table)[4096], const char *function, const char *file,
                               OrvCapabilityParameterPackPtr &pack) noexcept {
  using namespace orv_export_tone_table;
  pack = OrvCapabilityParameterPackPtr();
  try {
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack(packName));
    if (!made) return OrvError::create(202, function, "Failed in 'new OrvCapabilityParameterPack'.", file, __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    // Takes ownership of the raw operand before any check, so the early returns cannot leak it.
    const auto add = [&](OrvOperand *operand, const char *what) -> OrvErrorPtr {
      const OrvOperandPtr held(operand);
      if (!held) return OrvError::createFromString(202, function, std::string("Failed in 'new ") + what + "'.", file, __LINE__);
      if (OrvErrorPtr status = held->getError(); status != orvNoError) return status;
      return made->addOperand(held);
    };
    if (OrvErrorPtr error = add(new (std::nothrow) OrvMatrix<double>(802, forwardName, 3, 3, kForward), "OrvMatrix<double>");
        error != orvNoError)
      return error;
    if (OrvErrorPtr error = add(new (std::nothrow) OrvLut<std::int16_t>(806, tableName, 4096, 1, table), "OrvLut<orvPixel_t>");
        error != orvNoError)
      return error;
    if (OrvErrorPtr error = add(new (std::nothrow) OrvMatrix<double>(802, inverseName, 3, 3, kInverse), "OrvMatrix<double>");
        error != orvNoError)
      return error;
    pack = made;
    return orvNoError;
  } catch (...) {
    pack = OrvCapabilityParameterPackPtr();
    return OrvError::create(1, function, "Exception occurred!", file, __LINE__);
  }
}
