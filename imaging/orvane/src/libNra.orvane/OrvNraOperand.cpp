/*
 * Holds the constructor, copy, check and print of the operand that carries the noise sigmas. The
 * constructor copies the caller's table through a shared band-table helper and reports a failed
 * copy only in the status, so look at the status before using a new operand.
 */
#include "OrvNraOperand.h"

#include "orvBandTable.h"

namespace orv_nra_operand {
constexpr const char *kOrvNraOperandFile = "src\\libNra.orvane\\OrvNraOperand";
}  // namespace orv_nra_operand

OrvNraOperand::OrvNraOperand(std::int16_t noiseRows, std::int16_t noiseCols, const float *noiseData,
                             float scaleFactor, std::int16_t windowSize, bool)
    : OrvNamedOperand("nra", 813),
      noiseRows(noiseRows),
      noiseCols(noiseCols),
      scaleFactor(scaleFactor),
      windowSize(windowSize) {
  // The parameter hides the member of the same name, so this-> is what names the vector to fill.
  if (!orvCopyBandTable(noiseRows, noiseCols, noiseData, this->noiseData))
    setStatus(OrvError::create(202, "OrvNraOperand::OrvNraOperand", "Failed during memory allocation of NoiseData lut.",
                               orv_nra_operand::kOrvNraOperandFile, __LINE__));
}

OrvErrorPtr OrvNraOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvNraOperand::dup", "Failed in 'new OrvNraOperand'.",
                      orv_nra_operand::kOrvNraOperandFile);
}

// Ties the two counts to the vector, since the field visitor handles the three one by one.
bool OrvNraOperand::fieldsAgree() const { return orvBandTableFits(noiseRows, noiseCols, noiseData); }

std::ostream &OrvNraOperand::print(std::ostream &stream) {
  stream << "OrvNraOperand" << std::endl
         << "  name        = " << name << std::endl
         << "  type        = ORV_NRA_OPERAND" << std::endl
         << "  WindowSize  = " << windowSize << std::endl
         << "  ScaleFactor = " << scaleFactor << std::endl
         << "  NoiseData = ";
  orvPrintBandTable(stream, noiseRows, noiseCols, noiseData);
  return stream;
}
