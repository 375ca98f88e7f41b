/*
 * Carries the filter settings and two tables, noise sigmas and correction curve, out of the
 * capability as one self-contained operand. The constructor takes the plain settings directly and
 * copies both tables into its own vectors. An operand can also start blank and be filled through
 * fields, after which fieldsAgree tells whether counts and tables match. Each table is a flat
 * vector that means something only together with its row and column counts.
 */
#include "OrvPnrOperand.h"

#include "orvBandTable.h"

namespace orv_pnr_operand {
constexpr const char *kOrvPnrOperandFile = "src\\libPnr.orvane\\OrvPnrOperand";
}  // namespace orv_pnr_operand

OrvPnrOperand::OrvPnrOperand(std::int16_t noiseRows, std::int16_t noiseCols, const float *noiseData,
                             std::uint8_t numPyrLevels, std::uint8_t numSkipLevels, float scaleFactor,
                             float pyrNoiseFactor, std::int16_t windowSize, bool, std::int32_t mode,
                             std::int32_t nodes3DLut, float lumFactor, float chrFactor, float scrubScaleFactor,
                             const std::string &profilePath, std::int16_t fugcRows, std::int16_t fugcCols,
                             const std::int16_t *fugcData)
    : OrvNamedOperand("pnr", 814),
      noiseRows(noiseRows),
      noiseCols(noiseCols),
      numPyrLevels(numPyrLevels),
      numSkipLevels(numSkipLevels),
      scaleFactor(scaleFactor),
      pyrNoiseFactor(pyrNoiseFactor),
      windowSize(windowSize),
      mode(mode),
      nodes3DLut(nodes3DLut),
      lumFactor(lumFactor),
      chrFactor(chrFactor),
      scrubScaleFactor(scrubScaleFactor),
      profilePath(profilePath),
      fugcRows(fugcRows),
      fugcCols(fugcCols) {
  // The parameters hide the members of the same name, so this-> is needed to reach the vectors. If
  // the noise copy fails, the second is not tried, and a failure of either table gives the same
  // error text. The object exists even then, so its maker has to look at the status.
  if (!orvCopyBandTable(noiseRows, noiseCols, noiseData, this->noiseData) ||
      !orvCopyBandTable(fugcRows, fugcCols, fugcData, this->fugcData))
    setStatus(OrvError::create(202, "OrvPnrOperand::OrvPnrOperand", "Failed during memory allocation of NoiseData lut.",
                               orv_pnr_operand::kOrvPnrOperandFile, __LINE__));
}

// The inherited helper does the copying; only the texts for its error report are supplied here.
OrvErrorPtr OrvPnrOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvPnrOperand::dup", "Failed in 'new OrvPnrOperand'.",
                      orv_pnr_operand::kOrvPnrOperandFile);
}

// Counts and tables are visited as separate fields, so a filled operand can hold a table that does
// not match its counts. Both tables have to fit.
bool OrvPnrOperand::fieldsAgree() const {
  return orvBandTableFits(noiseRows, noiseCols, noiseData) && orvBandTableFits(fugcRows, fugcCols, fugcData);
}

std::ostream &OrvPnrOperand::print(std::ostream &stream) {
  // The plus before the two level counts turns a byte into an int; without it the stream would
  // write the character with that code, so 6 would show up as a control character.
  stream << "OrvPnrOperand" << std::endl
         << "  name            = " << name << std::endl
         << "  type            = ORV_PNR_OPERAND" << std::endl
         << "  WindowSize      = " << windowSize << std::endl
         << "  Num Pyr Levels  = " << +numPyrLevels << std::endl
         << "  Num Skip Levels = " << +numSkipLevels << std::endl
         << "  ScaleFactor     = " << scaleFactor << std::endl
         << "  Pyramid Noise Factor = " << pyrNoiseFactor << std::endl
         << "  Mode = " << mode << std::endl
         << "  Nodes3DLut = " << nodes3DLut << std::endl
         << "  LumFactor = " << lumFactor << std::endl
         << "  ChrFactor = " << chrFactor << std::endl
         << "  ScrubScaleFactor = " << scrubScaleFactor << std::endl
         << "  ProfilePath = " << profilePath << std::endl
         << "  NoiseData = ";
  // The counts go along because the vector alone does not tell where one band ends and the next
  // begins.
  orvPrintBandTable(stream, noiseRows, noiseCols, noiseData);
  stream << "  FUGCData = ";
  orvPrintBandTable(stream, fugcRows, fugcCols, fugcData);
  return stream;
}
