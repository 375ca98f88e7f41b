/*
 * Dumps the measured results as tab-separated text. The counts in the head are written at any
 * level, while the table and the image and mask histograms are replaced by a short note below
 * level 3. Residual histograms do not appear in the dump.
 */
#include "AneResults.h"

#include "droskFormat.h"

namespace ane_results {

// One line a bin: the centre of band 0's bin, then each band's count.
void printHistograms(std::ostream &stream, const std::vector<IemHistogram> &histograms) {
  // The calls to front() below need at least one histogram.
  if (histograms.empty()) return;
  // Band 0 sets the number of rows, so every other band must have at least as many counts.
  const std::uint32_t bins = histograms.front().getNumBins();
  for (std::uint32_t i = 0; i < bins; ++i) {
    stream << droskFormat("%6.0f", histograms.front().getBinValue(static_cast<std::int32_t>(i)));
    for (const IemHistogram &histogram : histograms) stream << droskFormat("\t%d", histogram.getBody()->counts[i]);
    stream << "\n";
  }
}

void printHistogramBlock(std::ostream &stream, const char *label, const std::vector<IemHistogram> &histograms,
                         std::int32_t level) {
  stream << label;
  if (level < 3) {
    stream << "not printed due to dump level " << level << "\n";
    return;
  }
  stream << "\n";
  printHistograms(stream, histograms);
}

}  // namespace ane_results

AneResults::AneResults() = default;
AneResults::~AneResults() = default;

void AneResults::print(std::ostream &stream, std::int32_t level) const {
  stream << "AneResults:\n";
  stream << "  nInputImages = " << nInputImages << "\n";
  stream << "  Color maskAreaPercent = " << maskAreaFraction << "\n";
  stream << "  Ntable = ";
  if (table.empty()) {
    stream << "Null\n";
  } else if (level < 3) {
    stream << "not printed due to dump level " << level << "\n";
  } else {
    stream << "\n";
    // The bin centres in array 0 set the row count, and each sigma array must be at least that
    // long. With three bands a row has four columns.
    for (std::int32_t k = 0; k < table.front().getSize(); ++k) {
      stream << droskFormat("%6.0f", table.front().get(k));
      for (std::size_t a = 1; a < table.size(); ++a) stream << droskFormat("\t%9.5f", table[a].get(k));
      stream << "\n";
    }
  }
  ane_results::printHistogramBlock(stream, "  ImgHistogram = ", imageHistograms, level);
  ane_results::printHistogramBlock(stream, "  MaskHistogram = ", maskHistograms, level);
}
