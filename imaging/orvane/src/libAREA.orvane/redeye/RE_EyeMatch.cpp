/*
 * Finds where an eye template fits best around a candidate's centre, by masked Pearson correlation
 * over every offset within a square search range. Match drives the work: Prepare_Template first
 * reduces the mask to one column run per row and fixes the sampled rows, then each window position
 * gets its intensity sums from Start_Window or Slide_Right before Window_Correlation reads them.
 * These methods share the runs, the row step and the running sums as member state, so their order
 * matters. Zone_Correlations finally scores the winning position zone by zone. Image, template and
 * mask coordinates count from 1.
 */
#include <cmath>
#include <vector>

#include "RE_Eye.h"
#include "RE_Round.h"

namespace RE_EyeMatch_file {

// Large templates are sampled every second, third or fourth row: the
// correlation hardly changes and the search gets that much faster.
std::int32_t rowStepFor(std::int64_t maskPixels) {
  if (maskPixels < 2000) return 1;
  if (maskPixels < 3000) return 2;
  if (maskPixels < 4000) return 3;
  return 4;
}

// Pearson correlation from the sums over n pixels; -2 when either side has
// no contrast (or there are no pixels), where the correlation means
// nothing.
double correlation(std::int64_t n, double si, double sii, double st, double stt, double sti) {
  if (n <= 0) return -2.0;
  const double count = static_cast<double>(n);
  const double mi = si / count, mt = st / count;
  // Variance is the mean square less the squared mean: pixels 1 and 3 give si 4 and sii 10, so 10
  // / 2 - 2 * 2 = 1.
  const double vi = sii / count - mi * mi, vt = stt / count - mt * mt;
  if (vi <= 0.0 || vt <= 0.0) return -2.0;
  return (sti / count - mi * mt) / std::sqrt(vi * vt);
}

}  // namespace RE_EyeMatch_file

// Keeps pointers to both images, not copies, so they must outlive every later call that reads
// them. A row contributes just its first unbroken run of nonzero mask pixels.
void RE_Eye::Prepare_Template(const JImage8 &templ, const JImage8 &mask) {
  templateImage = &templ;
  zoneMask = &mask;
  templateWidth = templ.width;
  templateHeight = templ.height;
  // One extra entry lets rows be indexed from 1; entry 0 is unused.
  runStart.assign(static_cast<std::size_t>(templateHeight) + 1, 0);
  runEnd.assign(static_cast<std::size_t>(templateHeight) + 1, 0);
  std::int64_t total = 0;
  // With an empty mask these values stay, and the r >= 1 and r <= lastRow tests keep the sampling
  // loops from running at all.
  firstRow = 0;
  lastRow = -1;
  for (std::int32_t r = 1; r <= templateHeight; ++r) {
    std::int32_t start = 1;
    while (start <= templateWidth && mask.at(start, r) == 0) ++start;
    std::int32_t end = start;
    while (end <= templateWidth && mask.at(end, r) != 0) ++end;
    // A row without mask pixels gets an empty run just past the right edge, so loops over start to
    // end skip it.
    if (start > templateWidth) start = end = templateWidth + 1;
    runStart[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(start);
    // The end is exclusive: mask columns 3 to 7 are stored as 3 and 8, which makes 5 pixels.
    runEnd[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(end);
    if (end > start) {
      if (firstRow == 0) firstRow = r;
      lastRow = r;
      total += end - start;
    }
  }
  rowStep = RE_EyeMatch_file::rowStepFor(total);
  std::int64_t n = 0, s = 0, ss = 0;
  // The template statistics must cover exactly the rows that the window sums visit, or the means
  // and variances in Window_Correlation would belong to different pixel sets.
  for (std::int32_t r = firstRow; r >= 1 && r <= lastRow; r += rowStep)
    for (std::int32_t c = runStart[static_cast<std::size_t>(r)]; c < runEnd[static_cast<std::size_t>(r)]; ++c) {
      const std::int64_t t = templ.at(c, r);
      ++n;
      s += t;
      ss += t * t;
    }
  sampleCount = static_cast<std::int32_t>(n);
  templateMean = n > 0 ? static_cast<double>(s) / static_cast<double>(n) : 0.0;
  templateVariance = n > 0 ? static_cast<double>(ss) / static_cast<double>(n) - templateMean * templateMean : 0.0;
}

// Sums the whole window afresh, with template pixel (1, 1) lying on image pixel (x, y). Nothing is
// bounds-checked here; Match calls it just for windows that lie fully inside the image.
void RE_Eye::Start_Window(const JImage8 &image, std::int32_t x, std::int32_t y) {
  windowX = x;
  windowY = y;
  sum1 = sum2 = 0;
  for (std::int32_t r = firstRow; r >= 1 && r <= lastRow; r += rowStep) {
    const std::uint8_t *row = image.row(y + r - 1);
    for (std::int32_t c = runStart[static_cast<std::size_t>(r)]; c < runEnd[static_cast<std::size_t>(r)]; ++c) {
      // Two 1-based positions are added and the row pointer is 0-based, hence the 2: x = 10 and c
      // = 3 mean image column 12, index 11.
      const std::int64_t i = row[x + c - 2];
      sum1 += i;
      sum2 += i * i;
    }
  }
}

// Updates the sums for a window one column further right with two reads per sampled row, since a
// run loses its first pixel and gains the one just after its end. It needs sums that are valid for
// the present windowX.
void RE_Eye::Slide_Right(const JImage8 &image) {
  for (std::int32_t r = firstRow; r >= 1 && r <= lastRow; r += rowStep) {
    const std::int32_t start = runStart[static_cast<std::size_t>(r)], end = runEnd[static_cast<std::size_t>(r)];
    if (end <= start) continue;
    const std::uint8_t *row = image.row(windowY + r - 1);
    const std::int64_t lost = row[windowX + start - 2];
    // With windowX 10 and a run from 3 to 8, the old window covers indexes 11 to 15; index 11
    // leaves and index 16 enters.
    const std::int64_t gained = row[windowX + end - 2];
    sum1 += gained - lost;
    sum2 += gained * gained - lost * lost;
  }
  // The position moves last because the indexes above are relative to the old window.
  ++windowX;
}

// Takes sum1 and sum2 as already set for the current window and computes just the cross sum, which
// cannot be slid because every template pixel meets a new image pixel. The value -2 lies below any
// true correlation.
double RE_Eye::Window_Correlation(const JImage8 &image, double &variance) const {
  variance = 0.0;
  if (sampleCount <= 0 || templateImage == nullptr) return -2.0;
  std::int64_t s12 = 0;
  for (std::int32_t r = firstRow; r >= 1 && r <= lastRow; r += rowStep) {
    const std::uint8_t *row = image.row(windowY + r - 1);
    const std::uint8_t *t = templateImage->row(r);
    for (std::int32_t c = runStart[static_cast<std::size_t>(r)]; c < runEnd[static_cast<std::size_t>(r)]; ++c)
      s12 += static_cast<std::int64_t>(t[c - 1]) * row[windowX + c - 2];
  }
  const double n = sampleCount;
  const double m = static_cast<double>(sum1) / n;
  variance = static_cast<double>(sum2) / n - m * m;
  if (variance <= 0.0 || templateVariance <= 0.0) return -2.0;
  return (static_cast<double>(s12) / n - m * templateMean) / std::sqrt(variance * templateVariance);
}

// Reads every masked row rather than the sampled ones, so its sums are independent of rowStep and
// of the sliding sums.
void RE_Eye::Zone_Correlations(const JImage8 &image, std::int32_t x, std::int32_t y, std::int32_t zones,
                               RE_Vector &zcorr) const {
  if (zones < 1 || templateImage == nullptr || zoneMask == nullptr) return;
  struct Sums {
    std::int64_t n = 0, si = 0, sii = 0, st = 0, stt = 0, sti = 0;
  };
  // Indexed by the mask value itself. Entry 0 stays empty because the runs hold nonzero mask
  // pixels only.
  std::vector<Sums> zone(static_cast<std::size_t>(zones) + 1);
  for (std::int32_t r = 1; r <= templateHeight; ++r) {
    const std::int32_t py = y + r - 1;
    if (py < 1 || py > image.height) continue;
    for (std::int32_t c = runStart[static_cast<std::size_t>(r)]; c < runEnd[static_cast<std::size_t>(r)]; ++c) {
      const std::int32_t px = x + c - 1;
      const std::int32_t z = zoneMask->at(c, r);
      // Pixels off the image or of a zone beyond the count are not read.
      if (px < 1 || px > image.width || z > zones) continue;
      const std::int64_t t = templateImage->at(c, r), i = image.at(px, py);
      Sums &s = zone[static_cast<std::size_t>(z)];
      ++s.n;
      s.si += i;
      s.sii += i * i;
      s.st += t;
      s.stt += t * t;
      s.sti += t * i;
    }
  }
  for (std::int32_t z = 1; z <= zones; ++z) {
    // Zones outside the bounds of zcorr are left out; a zone that is present but received no
    // pixels gets -2.
    if (!zcorr.Contains(z)) continue;
    const Sums &s = zone[static_cast<std::size_t>(z)];
    zcorr[z] = RE_EyeMatch_file::correlation(s.n, static_cast<double>(s.si), static_cast<double>(s.sii),
                                             static_cast<double>(s.st), static_cast<double>(s.stt),
                                             static_cast<double>(s.sti));
  }
}

// Returns -1 with the candidate untouched when an image is unusable, the template and mask sizes
// differ, or the unshifted window starts left of or above the image. Otherwise it returns 0 and
// fills eye, corr, sigma and the zone correlations.
std::int32_t RE_Eye::Match(const JImage8 &image, const JImage8 &templ, const JImage8 &mask, RE_Candidate &candidate,
                           std::int32_t lookAround, std::int32_t zones) {
  if (!image.isUsable() || !templ.isUsable() || !mask.isUsable() || templ.width != mask.width ||
      templ.height != mask.height)
    return -1;
  const std::int64_t cx = RE_Round(candidate.center[0]), cy = RE_Round(candidate.center[1]);
  // Half the template size leads from the centre to the window's corner: centre 100 and width 21
  // give 90, covering columns 90 to 110. The same half is added back for candidate.eye.
  const std::int64_t ox = cx - templ.width / 2, oy = cy - templ.height / 2;
  if (ox < 1 || oy < 1) return -1;
  Prepare_Template(templ, mask);
  // Lower than the -2 of a window without contrast, so even such a window replaces it. If no
  // window fits the image, corr stays -100 and the eye is the starting centre.
  bestCorrelation = -100.0;
  bestVariance = 0.0;
  bestX = static_cast<std::int16_t>(ox);
  bestY = static_cast<std::int16_t>(oy);
  for (std::int64_t dy = -lookAround; dy <= lookAround; ++dy) {
    bool running = false;
    for (std::int64_t dx = -lookAround; dx <= lookAround; ++dx) {
      const std::int64_t x = ox + dx, y = oy + dy;
      if (x < 1 || y < 1 || x + templateWidth - 1 > image.width || y + templateHeight - 1 > image.height) {
        // Sliding is valid only from the direct left neighbour, so after a skipped position the
        // next window must be summed from scratch.
        running = false;
        continue;
      }
      if (running)
        Slide_Right(image);
      else
        Start_Window(image, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      running = true;
      double variance = 0.0;
      const double corr = Window_Correlation(image, variance);
      // The strict comparison keeps the first of equal maxima, in order of rows from the top and
      // then columns from the left.
      if (corr > bestCorrelation) {
        bestCorrelation = corr;
        bestVariance = variance;
        bestX = static_cast<std::int16_t>(x);
        bestY = static_cast<std::int16_t>(y);
      }
    }
  }
  candidate.sigma = std::sqrt(bestVariance);
  candidate.corr = bestCorrelation;
  candidate.eye[0] = static_cast<std::int16_t>(bestX + templateWidth / 2);
  candidate.eye[1] = static_cast<std::int16_t>(bestY + templateHeight / 2);
  Zone_Correlations(image, bestX, bestY, zones, candidate.zcorr);
  return 0;
}
