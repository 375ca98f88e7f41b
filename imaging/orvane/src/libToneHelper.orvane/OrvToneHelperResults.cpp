/*
 * Prepares and prints the record of one analysis. zeroed gives the starting state, and operator<<
 * writes the counts, three tables, two metric blocks and the decisions. Tables pass through
 * printTable, which copes with buffers that are not held and with dump levels that are switched
 * off. The planes and the intermediate buffers are not printed.
 */
#include "OrvToneHelperResults.h"

#include <algorithm>

#include "OrvDump.h"
#include "orvPrintTable.h"

namespace orv_tone_helper_results {

// The tables print at most the 4096 entries of the 12-bit range.
constexpr std::int32_t kPrintedEntries = 4096;

// Writes the label in all cases and then one of three things: NULL, the not-dumped text or the
// entries. Null is tested first, so a missing buffer shows as NULL at whatever dump level is set.
template <class T>
void printTable(std::ostream &stream, const char *label, const T *table, std::int32_t entries, std::int32_t level) {
  stream << label;
  if (table == nullptr) {
    stream << "NULL\n";
  } else if (!orvIsDumpLevel(level)) {
    stream << orvNotDumpedText() << "\n";
  } else {
    // The smaller number wins: a table of 256 entries prints 256, one of 65536 stops at 4096.
    orvPrintTable(stream, table, std::min(entries, kPrintedEntries));
    stream << "\n";
  }
}

void printMetrics(std::ostream &stream, const char *label, const OrvToneHelperMetrics &m) {
  stream << label << "\n"
         << "    pixelCnt = " << m.pixelCnt << "\n"
         << "    workLow = " << m.workLow << "\n"
         << "    workMidLow = " << m.workMidLow << "\n"
         << "    workSumLow = " << m.workSumLow << "\n"
         << "    workMidHigh = " << m.workMidHigh << "\n"
         << "    workHigh = " << m.workHigh << "\n"
         << "    workSumHigh = " << m.workSumHigh << "\n"
         << "    workTotal = " << m.workTotal << "\n"
         << "    distance = " << m.distance << "\n"
         << "    intersection = " << m.intersection << "\n"
         << "    average = " << m.average << "\n"
         << "    avgDev = " << m.avgDev << "\n"
         << "    stdDev = " << m.stdDev << "\n"
         << "    skew = " << m.skew << "\n"
         << "    kurtosis = " << m.kurtosis << "\n";
}

// Takes a plain integer, so a value outside the enum can still be printed, as "ERROR!". The texts
// are literals and need no freeing.
const char *aggressivenessName(std::int32_t value) {
  switch (value) {
    case ORV_NO_TONE_AGGRESSIVENESS:
      return "ORV_NO_TONE_AGGRESSIVENESS";
    case ORV_LOW_TONE_AGGRESSIVENESS:
      return "ORV_LOW_TONE_AGGRESSIVENESS";
    case ORV_HIGH_TONE_AGGRESSIVENESS:
      return "ORV_HIGH_TONE_AGGRESSIVENESS";
    default:
      return "ERROR!";
  }
}

const char *triageName(std::int32_t value) {
  switch (value) {
    case ORV_TONE_TRIAGE_NO_FD_TIMING:
      return "ORV_TONE_TRIAGE_NO_FD_TIMING";
    case ORV_TONE_TRIAGE_NO_FD_QUALITY:
      return "ORV_TONE_TRIAGE_NO_FD_QUALITY";
    case ORV_TONE_TRIAGE_NO_FD_EQUIVALENT:
      return "ORV_TONE_TRIAGE_NO_FD_EQUIVALENT";
    case ORV_TONE_TRIAGE_FD:
      return "ORV_TONE_TRIAGE_FD";
    default:
      return "ERROR!";
  }
}

}  // namespace orv_tone_helper_results

// Sets only the members whose defaults are not zero, such as -1 for pixelCnt; the buffers, the
// metrics and nEntries start at zero through their own initialisers. A new member with another
// default needs a line here.
OrvToneHelperResults OrvToneHelperResults::zeroed() {
  OrvToneHelperResults results;
  results.pixelCnt = 0;
  results.threshold = 0;
  results.expLevel = 0.0f;
  results.terminalNode = 0;
  results.terminalNodeDei = 0;
  // The enumerator with value 0, where the default is the one with value 2.
  results.triageResult = ORV_TONE_TRIAGE_NO_FD_TIMING;
  return results;
}

std::ostream &operator<<(std::ostream &stream, const OrvToneHelperResults &r) {
  namespace here = orv_tone_helper_results;
  stream << "OrvToneHelperResults\n"
         << "  pixelCnt = " << r.pixelCnt << "\n"
         << "  threshold = " << r.threshold << "\n";
  // The last argument is the dump level the table needs: 4 for the histograms, 3 for the tone
  // table. nEntries must not exceed the length of any of the three buffers.
  here::printTable(stream, "  LuminanceHist = ", r.LuminanceHist, r.nEntries, 4);
  here::printTable(stream, "  EdgeHist = ", r.EdgeHist, r.nEntries, 4);
  here::printTable(stream, "  ToneLut = ", r.ToneLut, r.nEntries, 3);
  here::printMetrics(stream, "  lumData:", r.lumData);
  here::printMetrics(stream, "  edgeData:", r.edgeData);
  return stream << "  expLevel = " << r.expLevel << "\n"
                << "  terminalNode = " << r.terminalNode << "\n"
                << "  terminalNodeDei = " << r.terminalNodeDei << "\n"
                << "  aggressiveness = " << here::aggressivenessName(r.aggressiveness) << "\n"
                << "  triageResult = " << here::triageName(r.triageResult) << "\n";
}
