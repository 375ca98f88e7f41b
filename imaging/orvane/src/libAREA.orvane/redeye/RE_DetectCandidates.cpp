/*
 * Turns the peaks of a detection image into red-eye candidates for one face. Both public forms
 * pack their arguments into a Scan and share scanCandidates, which tests each peak against the
 * threshold and the masks, moves the seed to the best-coloured pixel nearby, grows a region from
 * it and scores that region. Candidates that pass are collected in a list of limited length and
 * handed to the face at the end. Two images carry state from peak to peak: the result image
 * remembers the accepted seeds, and the grow mask has to be blank where the next region grows.
 */
#include <iomanip>
#include <memory>
#include <string>

#include "RE_DetectorImage.h"
#include "RE_DetectFiles.h"
#include "RE_Detect.h"
#include "RE_Fuzzy.h"
#include "RE_Parameters.h"
#include "RE_YHS.h"

namespace RE_DetectCandidates_file {

struct Colour {
  double saturation = 0.0;
  double jpf = 0.0;
};

// Saturation and red-eye colour probability of a detection pixel.
Colour colourAt(const JImage16 &image, std::int32_t x, std::int32_t y, const RE_Parameters &p) {
  // The samples are scaled by MaxValue, and the probability is looked up from all three converted
  // values, not from the hue alone.
  const RE_YHS yhs = RGB_To_YHS(image.at(x, y, 1), image.at(x, y, 2), image.at(x, y, 3), p.MaxValue);
  return Colour{yhs.S, p.REColor.Lookup(yhs.Y, yhs.H, yhs.S)};
}

// A mask sample off the mask counts as 0: outside the face.
std::int32_t maskAt(const JImage8 &mask, std::int32_t x, std::int32_t y) {
  // Callers may pass positions shifted by the mask offset without checking them. An unusable
  // ellipse mask therefore rejects every peak, while an unusable skin mask rejects none.
  return mask.isUsable() && mask.isInside(x, y) ? mask.at(x, y) : 0;
}

// The list comes from New_Array as an array, so it must go through delete[] and not the plain
// delete of a default unique_ptr.
struct ListDeleter {
  void operator()(RE_Candidate *list) const { delete[] list; }
};
using CandidateList = std::unique_ptr<RE_Candidate, ListDeleter>;

}  // namespace RE_DetectCandidates_file

// The arguments of one scan, held mostly by reference: it must not outlive the call that built it.
template <class T>
struct RE_Detect<T>::Scan {
  JImage16 &image;
  const JImage8 &skin;
  const JImage8 &ellipse;
  const JImage16 &peaks;
  RE_CandidateFace &face;
  // Image position = peak position + (x0, y0) - 1, and mask position = image position - B.
  std::int32_t w, B, x0, y0;
  std::ostream *log;
  bool manual;
};

template <class T>
JImage8 *RE_Detect<T>::Redeye_Candidates(JImage16 &image, const JImage8 &skin, const JImage8 &ellipse,
                                         const JImage16 &peaks, RE_CandidateFace &face, std::int32_t w,
                                         std::int32_t B, std::int32_t x0, std::int32_t y0, std::ostream *log) {
  return scanCandidates(Scan{image, skin, ellipse, peaks, face, w, B, x0, y0, log, false});
}

template <class T>
JImage8 *RE_Detect<T>::Redeye_Candidates(JImage16 &image, const JImage8 &skin, const JImage8 &ellipse,
                                         const JImage16 &peaks, RE_CandidateFace &face, std::ostream *log) {
  // No margin, no mask offset and an origin of (1, 1) make image, mask and peak coordinates the
  // same.
  return scanCandidates(Scan{image, skin, ellipse, peaks, face, 0, 0, 1, 1, log, true});
}

template <class T>
JImage8 *RE_Detect<T>::scanCandidates(const Scan &s) {
  namespace f = RE_DetectCandidates_file;
  // The colour test reads planes 1 to 3, so an image with fewer cannot be scanned.
  if (parameters == nullptr || !s.image.isUsable() || s.image.planes < 3 || !s.peaks.isUsable()) return nullptr;
  const RE_Parameters &p = *parameters;
  const auto wd = [](int width) { return std::setw(width); };
  std::ostream *const log = s.log;
  if (p.Write_RE_Data != 0 && log != nullptr) {
    if (s.manual)
      *log << "\n\n Redeye_Candidates()" << "\n";
    else
      *log << "\n\n\n RE_Detect::Redeye_Candidates(): "
           << "\n Each peak in the preprocessed image has RE-color JPF calculated."
           << "\n If JPF != 0 peak is grown and Score1 and Discriminant1 is calculated."
           << "\n Pixels coordinates are as in resized image." << "\n";
  }
  // The manual form speaks only when verbose.
  std::ostream *const peakLog = (s.manual ? p.Verbose != 0 : p.Write_RE_Data != 0) ? log : nullptr;

  f::CandidateList list(RE_Candidate::New_Array(parameters));
  if (!list) return nullptr;
  std::unique_ptr<JImage8> result(JImage8::create("Candidates", s.image.width, s.image.height, 1, 256));
  if (!result) return nullptr;
  result->zeroSamples();
  std::unique_ptr<JImage8> growMask(JImage8::create("Grow mask", s.image.width, s.image.height, 1, 255));
  if (!growMask || growMask->status != 0) return nullptr;
  growMask->zeroSamples();

  // Room for exactly MaxCandidates: below 1 nothing can be accepted.
  const std::int32_t capacity = p.MaxCandidates < 1 ? 0 : p.MaxCandidates;
  std::int16_t count = 0;
  RE_Candidate working(parameters);
  // The fraction is dropped: a MaxValue of 4095 with nPeak[0] = 0.1 gives 409.5 and a threshold of
  // 409, which a sample of 409 passes.
  const auto threshold = static_cast<std::int32_t>(p.MaxValue * p.nPeak[0]);
  // With the alternative segmentation the skin mask is ignored under strategy 0, and under
  // strategy 1 only for faces of map 1 when both maps are in use. The ellipse mask still applies.
  const bool skinWaived = !s.manual && p.UseAltSegmentation != 0 &&
                          (p.SearchStrategy == 0 || (p.SearchStrategy == 1 && p.UseBothMaps != 0 && s.face.Face_Map() == 1));
  // The margin w is left out at both ends. With y0 = 21, w = 3 and a peak image 50 rows high, the
  // image covers rows 21 to 70 and the scan runs from 24 to 67. The manual form leaves out one
  // pixel at each border.
  const std::int32_t rowFirst = s.manual ? 2 : s.y0 + s.w, rowLast = s.manual ? s.peaks.height - 1 : s.y0 + s.peaks.height - s.w - 1;
  const std::int32_t colFirst = s.manual ? 2 : s.x0 + s.w, colLast = s.manual ? s.peaks.width - 1 : s.x0 + s.peaks.width - s.w - 1;

  for (std::int32_t r = rowFirst; r <= rowLast; ++r)
    for (std::int32_t x = colFirst; x <= colLast; ++x) {
      // Back from detection to peak coordinates, which start at 1: with x0 = 21, column 24 is peak
      // column 4.
      const std::int32_t px = x - s.x0 + 1, py = r - s.y0 + 1;
      if (!s.peaks.isInside(px, py) || !s.image.isInside(x, r)) continue;
      const std::int32_t sample = s.peaks.at(px, py);
      // The manual form accepts a peak as soon as its fuzzy membership is not 0; the automatic
      // form compares the raw sample with the threshold.
      const bool strong = s.manual ? Fuzzy_Rising(static_cast<double>(sample) / p.MaxValue, p.nPeak[0], p.nPeak[1]) != 0.0
                                   : sample >= threshold;
      if (!strong || f::maskAt(s.ellipse, x - s.B, r - s.B) == 0) continue;
      // Only the value 255 excludes a peak here; positions off the skin mask read as 0 and stay
      // in.
      if (!skinWaived && f::maskAt(s.skin, x - s.B, r - s.B) == 255) continue;

      if (peakLog != nullptr) *peakLog << (s.manual ? "\n\n*Candidate at " : "\n\n*Peak at ") << wd(7) << x << wd(7) << r;
      // The peak itself is the first choice, whatever its probability; a neighbour must beat its
      // saturation to replace it.
      f::Colour bestColour = f::colourAt(s.image, x, r, p);
      std::int32_t seedX = x, seedY = r;
      // A glint may sit in the middle of the pupil: the most saturated
      // red-eye-coloured pixel nearby is the better seed.
      for (std::int32_t dy = -p.GlintRadius; dy <= p.GlintRadius; ++dy)
        for (std::int32_t dx = -p.GlintRadius; dx <= p.GlintRadius; ++dx) {
          if ((dx == 0 && dy == 0) || !s.image.isInside(x + dx, r + dy)) continue;
          const f::Colour c = f::colourAt(s.image, x + dx, r + dy, p);
          // The best colour is updated on each win, so the search ends at the highest saturation,
          // and the first pixel found keeps the seed on a tie. Neighbours of probability 0 cannot
          // win, however saturated they are.
          if (c.saturation > bestColour.saturation && c.jpf != 0.0) {
            bestColour = c;
            seedX = x + dx;
            seedY = r + dy;
          }
        }
      if (peakLog != nullptr) *peakLog << ", re jpf " << wd(12) << bestColour.jpf;
      // Several peaks around one pupil can lead to the same seed; once that seed has been accepted
      // there is no need to grow it again. Seeds of rejected candidates are not marked.
      if (result->at(seedX, seedY) == 255) {
        if (p.Verbose != 0 && log != nullptr) *log << ", redundant";
        continue;
      }
      // Written as a negation so that a probability that is not a number is dropped as well.
      if (!(bestColour.jpf > 0.0)) continue;

      // One working candidate serves all peaks, so the measures of the previous one must go first.
      working.Clear();
      // The merge below copies the mask as a whole, so it may hold no region but the current one.
      if (s.manual || p.Debug != 0) growMask->zeroSamples();
      working.peakPosition[0] = static_cast<std::int16_t>(x);
      working.peakPosition[1] = static_cast<std::int16_t>(r);
      working.seed[0] = static_cast<std::int16_t>(seedX);
      working.seed[1] = static_cast<std::int16_t>(seedY);
      working.peak = static_cast<double>(sample) / p.MaxValue;
      Grow_Candidate(s.image, *growMask, working, 128, s.face);
      bool duplicate = false;
      // Different seeds can grow into the same region. Equal position of the highest saturation
      // and equal size are taken as proof of that, compared with accepted candidates only.
      for (std::int32_t k = 0; k < count && !duplicate; ++k) {
        const RE_Candidate &earlier = list.get()[k];
        duplicate = earlier.satPosition[0] == working.satPosition[0] &&
                    earlier.satPosition[1] == working.satPosition[1] && earlier.size == working.size;
      }
      working.Score(1);
      working.Discriminant(1);
      if (s.manual) {
        if (p.Verbose != 0 && log != nullptr) *log << "\n\n*Defect " << working;
      } else if (p.Write_RE_Data != 0 && log != nullptr) {
        *log << "\n\n*Peak was selected for region growing\n" << working;
      }
      // All conditions must hold; the capacity test also protects the write into the list.
      if (working.discriminant1 >= p.MinDefectDiscriminant1 && working.score1 > 0.0 && !duplicate &&
          count < capacity) {
        list.get()[count++] = working;
        if (s.manual || p.Debug != 0) RE_Maximum_Merge(*result, *growMask, 1);
        // Set after the merge, so that the seed reads 255 whatever the merge wrote there. The
        // redundancy test above depends on it.
        result->at(seedX, seedY) = 255;
      }
      // Wiping just the box of the last region spares a pass over the whole mask for each peak.
      if (!s.manual) Clear_Grow_Box(*growMask);
      // A full list ends the scan, as no later peak could be accepted. With a capacity of 0 the
      // scan runs to its end and accepts nothing.
      if (capacity > 0 && count >= capacity) {
        s.face.Set_Candidate_Count(count);
        s.face.Set_Candidates(list.get(), count, log);
        return result.release();
      }
    }

  s.face.Set_Candidate_Count(count);
  const std::int32_t taken = s.face.Set_Candidates(list.get(), count, log);
  // The manual form returns its image even if the face did not take the list; the automatic form
  // then reports failure with null.
  if (s.manual) return result.release();
  if (taken < 0) return nullptr;
  if (p.Debug != 0) {
    const char *region = s.face.Region_Name();
    RE_Detect_Write_Debug(p, s.image.name, "grow_mask_" + std::string(region != nullptr ? region : "") + ".tif",
                          *growMask);
  }
  return result.release();
}

template JImage8 *RE_Detect<unsigned char>::Redeye_Candidates(JImage16 &, const JImage8 &, const JImage8 &,
                                                              const JImage16 &, RE_CandidateFace &, std::int32_t,
                                                              std::int32_t, std::int32_t, std::int32_t,
                                                              std::ostream *);
template JImage8 *RE_Detect<short>::Redeye_Candidates(JImage16 &, const JImage8 &, const JImage8 &, const JImage16 &,
                                                      RE_CandidateFace &, std::int32_t, std::int32_t, std::int32_t,
                                                      std::int32_t, std::ostream *);
template JImage8 *RE_Detect<unsigned char>::Redeye_Candidates(JImage16 &, const JImage8 &, const JImage8 &,
                                                              const JImage16 &, RE_CandidateFace &, std::ostream *);
template JImage8 *RE_Detect<short>::Redeye_Candidates(JImage16 &, const JImage8 &, const JImage8 &, const JImage16 &,
                                                      RE_CandidateFace &, std::ostream *);
