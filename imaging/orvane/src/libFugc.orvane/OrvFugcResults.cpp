/*
 * Prints the analysis results as text: first the single fields in a fixed order, then the output
 * tables, then the work histogram. Which tables appear depends on the mode, and whether the long
 * listings are written out depends on the dump settings; where they are held back, a short text
 * follows the label instead. The results are only read, and a table printed by printTable() leaves
 * the stream's number format as it found it.
 */
#include "OrvFugcResults.h"

#include <iomanip>

#include "OrvDump.h"
#include "OrvFugcParams.h"
#include "orvPrintTable.h"

namespace orv_fugc_results {

void printTriple(std::ostream &stream, const char *label, const std::int16_t (&values)[3]) {
  stream << "  " << label << " = " << values[0] << " " << values[1] << " " << values[2] << "\n";
}

// Unlike in printTriple, the label is written just as it comes, so it must bring its own indent
// and equals sign.
void printRange(std::ostream &stream, const char *label, const std::int32_t (&range)[2]) {
  stream << label << range[0] << " " << range[1] << "\n";
}

// A table of 4096 entries in lines of eight, or the withheld text.
template <class T>
void printTable(std::ostream &stream, const char *label, const T *table, int width, int precision = -1) {
  stream << label;
  if (!OrvDump::isDetailed()) {
    stream << orvNotDumpedText() << "\n";
    return;
  }
  // Flags and precision belong to the stream, not to one value. If they were not put back, the
  // four fixed decimals of the colour table would carry over to whatever the caller prints next.
  const std::ios::fmtflags flags = stream.flags();
  const std::streamsize oldPrecision = stream.precision();
  if (precision >= 0) stream << std::fixed << std::setprecision(precision);
  for (std::int32_t i = 0; i < OrvFugcResults::kLutSize; ++i) {
    if (i % 8 == 0) stream << "\n";
    // A width holds for the next value only, so it is set again for each entry.
    stream << std::setw(width) << table[i] << " ";
  }
  stream.flags(flags);
  stream.precision(oldPrecision);
  stream << "\n";
}

// A record whose mode is neither kRgb nor kNeutral, such as a fresh one with mode 0, prints no
// table and no label here.
void printOutputLut(std::ostream &stream, const OrvFugcResults &results) {
  if (results.mode == OrvFugcParams::kRgb) {
    stream << "  aOutputLut = ";
    if (!OrvDump::isDetailed()) {
      stream << orvNotDumpedText() << "\n";
      return;
    }
    stream << "\n";
    const char *const labels[3] = {"  Red = ", "  Green = ", "  Blue = "};
    for (int channel = 0; channel < 3; ++channel) {
      stream << labels[channel];
      // The channels lie one after the other, so green starts at entry 4096 and blue at entry
      // 8192.
      orvPrintTable(stream, results.aOutputLut.data() + channel * OrvFugcResults::kLutSize, OrvFugcResults::kLutSize);
      stream << "\n";
    }
  } else if (results.mode == OrvFugcParams::kNeutral) {
    printTable(stream, "  aOutputLut = ", results.aOutputLut.data(), 4);
    if (results.bAdjustSaturation) {
      printTable(stream, "  aSlopeLut = ", results.aSlopeLut.data(), 4);
      printTable(stream, "  aColorLut = ", results.aColorLut.data(), 7, 4);
    }
  }
}

void printHistogram(std::ostream &stream, const OrvFugcResults &results) {
  stream << "  WorkHistogram = ";
  // The pointer is null until a metrics run has made a histogram, so it is tested before the
  // vector behind it.
  if (!results.workHistogram || results.workHistogram->empty()) {
    stream << "<No histogram was calculated>\n";
    return;
  }
  // The histogram has its own condition, dump level 4, and does not follow the isDetailed() test
  // of the tables.
  if (!orvIsDumpLevel(4)) {
    stream << orvNotDumpedText() << "\n";
    return;
  }
  const std::vector<std::int32_t> &bins = *results.workHistogram;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    if (i % 8 == 0) stream << "\n";
    // The lines carry no densities: the first count belongs to workHistogramFirst and each later
    // one to the next value. With a first value of 400, the third count is for 402.
    stream << std::setw(7) << bins[i] << " ";
  }
  stream << "\n";
}

}  // namespace orv_fugc_results

std::ostream &operator<<(std::ostream &stream, const OrvFugcResults &results) {
  stream << "OrvFugcResults:\n";
  orvPrintFugcMode(stream, results.mode);
  orv_fugc_results::printTriple(stream, "aFrameDmin", results.aFrameDmin);
  orv_fugc_results::printTriple(stream, "aShiftValue", results.aShiftValue);
  orv_fugc_results::printTriple(stream, "aTableDmin", results.aTableDmin);
  stream << "  mappingTableKey = " << results.mappingTableKey << "\n";
  stream << "  correctionLutKey = " << results.correctionLutKey << "\n";
  // This and the next line print -1 while the contrasts still hold their starting value.
  stream << "  initContrast = " << results.initContrast << "\n";
  stream << "  contrast = " << results.contrast << "\n";
  stream << "  fugcLowWork = " << results.fugcLowWork << "\n";
  stream << "  fugcMidWork = " << results.fugcMidWork << "\n";
  stream << "  fugcHighWork = " << results.fugcHighWork << "\n";
  stream << "  expCorrLow = " << results.expCorrLow << "\n";
  stream << "  expCorrMid = " << results.expCorrMid << "\n";
  stream << "  expCorrHigh = " << results.expCorrHigh << "\n";
  stream << "  workRangeOffset = " << results.workRangeOffset << "\n";
  orv_fugc_results::printRange(stream, "  LowWorkRangeAdj = ", results.LowWorkRangeAdj);
  orv_fugc_results::printRange(stream, "  MidWorkRangeAdj = ", results.MidWorkRangeAdj);
  orv_fugc_results::printRange(stream, "  HighWorkRangeAdj= ", results.HighWorkRangeAdj);
  orv_fugc_results::printTriple(stream, "aBalancedDmin", results.aBalancedDmin);
  stream << "  neutralBalancedDmin = " << results.neutralBalancedDmin << "\n";
  stream << "  bAdjustSaturation = " << (results.bAdjustSaturation ? "true" : "false") << "\n";
  orv_fugc_results::printOutputLut(stream, results);
  orv_fugc_results::printHistogram(stream, results);
  return stream;
}
