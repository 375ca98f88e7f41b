/*
 * Searches a region's candidates for the two that best form a pair of eyes. Detect walks through
 * ordered pairs, drops those with impossible geometry, then matches a left and a right template at
 * the two positions through Match, using templates either stored or made for the pair. Surviving
 * pairs compete for a short list, and only that list reaches the face verifier. The pair with the
 * highest combined score is written to the region together with its eye distance.
 */
#include "RE_Eye.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <new>

#include "FDFaceDetector.h"
#include "RE_DetectorImage.h"
#include "RE_Parameters.h"
#include "RE_Round.h"

namespace RE_Eye_file {

// A template or zone image for one eye: borrowed from the parameter set's
// stored set, or owned when it was turned or made for this pair.
struct EyeImage {
  // Empty for a borrowed image; the image pointer below is the one to read in either case.
  std::unique_ptr<JImage8> owned;
  const JImage8 *image = nullptr;
  // A null argument is allowed and leaves image null, which callers test to detect a failed
  // allocation.
  void own(JImage8 *made) {
    owned.reset(made);
    image = made;
  }
};

// The stored image turned as the orientation asks: the same picture of two
// eyes read from the side or upside down.
bool orient(const JImage8 &source, std::int16_t orientation, EyeImage &out) {
  switch (orientation) {
    case 2: out.own(RE_Quarter_Turn(source)); break;
    case 4: out.own(RE_Other_Quarter_Turn(source)); break;
    case 3:
      // The half turn works in place, so it needs a clone; turning the stored image would spoil it
      // for later pairs.
      out.own(source.clone());
      if (out.image != nullptr) RE_Half_Turn(*out.owned);
      break;
    // Borrowed without a copy, so the stored set must outlive the result.
    default: out.image = &source; break;
  }
  return out.image != nullptr && out.image->isUsable();
}

// Separation and tilt steps are whole parts; a step outside the stored set
// (or not a number, with a step width of 0) takes the nearest entry.
std::int32_t clampIndex(double v, std::int32_t count) {
  // Written as a negation so that NaN lands on entry 0. With 10 entries, 0.9 gives 0, 4.7 gives 4
  // and 12 gives 9.
  if (!(v >= 1.0) || count < 1) return 0;
  if (v >= count) return count - 1;
  return static_cast<std::int32_t>(v);
}

// The stored set's entry of this pair's separation and tilt.
const JImage8 *stored(JImage8 **set, std::int32_t i, std::int32_t j) {
  if (set == nullptr || set[i] == nullptr) return nullptr;
  const JImage8 &image = set[i][j];
  return image.isUsable() ? &image : nullptr;
}

}  // namespace RE_Eye_file

// Keeps the pointer to the parameter set without copying it, so the set must live as long as this
// object.
RE_Eye::RE_Eye(const RE_Parameters *set)
    : parameters(set),
      templateImage(nullptr),
      zoneMask(nullptr),
      sampleCount(0),
      templateMean(0.0),
      templateVariance(0.0),
      templateWidth(0),
      templateHeight(0),
      firstRow(0),
      lastRow(0),
      rowStep(0),
      bestCorrelation(0.0),
      bestVariance(0.0),
      bestX(0),
      bestY(0),
      windowX(0),
      windowY(0),
      sum1(0),
      sum2(0) {}

double RE_Eye::Detect(const JImage8 &luminance, RE_EyeRegion &region, std::ostream *log) {
  namespace f = RE_Eye_file;
  if (parameters == nullptr) return 0.0;
  const RE_Parameters &p = *parameters;
  const auto w = [](int width) { return std::setw(width); };
  if (log != nullptr) *log << "\n\n\n RE_Eye::Detect(): Processing candidate pairs" << "\n";

  // With a list size of 0 pairs are still matched and logged, but none is kept and the result is
  // 0.
  const std::int32_t listSize = std::max<std::int32_t>(0, p.NumPairsVer);
  std::vector<RE_EyePair> best;
  std::vector<double> bestDistance;
  std::unique_ptr<FDFaceDetector> verifier;
  RE_EyePair working;
  try {
    best.resize(static_cast<std::size_t>(listSize));
    bestDistance.assign(static_cast<std::size_t>(listSize), 0.0);
    verifier = std::make_unique<FDFaceDetector>(p.faceVerifierData);
  } catch (const std::bad_alloc &) {
    return 0.0;
  }
  for (RE_EyePair &entry : best)
    if (entry.Bind(parameters) != 0) return 0.0;
  if (working.Bind(parameters) != 0) return 0.0;

  region.noPairs = 0;
  // 64-bit arithmetic keeps 2 * n in the loop below from overflowing.
  const std::int64_t n =
      region.candidates == nullptr ? 0 : std::min<std::int64_t>(region.candidateCount, p.MaxBestCandidates);
  std::int32_t worst = 0;
  std::int32_t pairCount = 0;
  bool stop = false;
  // Pairs of the better-ranked candidates come first: by increasing sum of
  // their ranks, each pair in both orders.
  for (std::int64_t s = 1; s < 2 * n && !stop; ++s) {
    for (std::int64_t b = 0; b <= s; ++b) {
      const std::int64_t l = s - b;
      if (b == l || b >= n || l >= n) continue;
      working.Reset();
      working.Measure(region.candidates[b], region.candidates[l]);
      // Numbers every pair tried, including those rejected below, unlike noPairs.
      working.pairNumber = pairCount++;
      if (log != nullptr)
        *log << "\n\n*Processing pair " << w(7) << working.pairNumber << ", Candidates " << w(7) << b << " and "
             << w(7) << l;
      if (!working.Separation_Possible()) {
        if (log != nullptr) *log << "\n Stop: Pair score is zero." << "\n Pair" << working << std::flush;
        continue;
      }
      // Dividing by the prescale gives picture pixels, the unit of MinEyeDistance: 40 detection
      // pixels at prescale 0.25 are 160.
      const double eyeDistance = working.distance / region.prescale;
      if (eyeDistance < p.MinEyeDistance) {
        if (p.Verbose != 0 && log != nullptr) *log << "\n Stop: InterEyeDistance pREP->MinEyeDistance." << std::flush;
        continue;
      }
      const std::int16_t orientation = working.Find_Orientation();
      if (orientation == 0) {
        if (log != nullptr) *log << "\n Stop: Orientation undetermined.\n" << working << "\n";
        continue;
      }
      if (orientation != 1 && p.OrientationUnknown == 0) {
        if (log != nullptr) *log << "\n Stop: Not landscape.\n" << working << "\n";
        continue;
      }
      // Only pairs that passed the geometry tests count. With MaxPairs 100 the 101st is counted
      // but not matched, and the pairs kept so far still go on to the verifier.
      if (++region.noPairs > p.MaxPairs) {
        if (log != nullptr) *log << "\n Stop: pREP->MaxPairs exceeded." << "\n";
        // The break leaves only the inner loop; this flag ends the outer one.
        stop = true;
        break;
      }

      f::EyeImage leftTemplate, rightTemplate, zones;
      std::int32_t i = 0, j = 0;
      const bool made = p.MakeTemplates == -1;
      if (made) {
        JImage8 *t = nullptr, *z = nullptr;
        const std::int32_t ok = p.makeTemplate(false, working.tilt, working.separation, t, z);
        // Ownership is taken before the check, so whichever image was made is freed on the early
        // return.
        leftTemplate.own(t);
        zones.own(z);
        if (ok != 1 || t == nullptr || z == nullptr) return -1.0;
      } else {
        // The index counts steps from the first stored separation, and the next one counts steps
        // from -MaxTilt. Separation 46 with start 30 and step 4 gives 4; tilt -10 with MaxTilt 30
        // and step 5 also gives 4.
        i = f::clampIndex((working.separation - p.nSeparation[1]) / p.SStep, p.NoSeparations);
        j = f::clampIndex((working.Selection_Tilt() + p.MaxTilt) / p.TStep, p.NoAngles);
        if (log != nullptr)
          *log << "\n\n*************************************************" << "\n Left " << w(7)
               << working.leftDefect.number << ", Right " << w(7) << working.rightDefect.number << "\n Orientation "
               << w(4) << orientation << "\n Tilt " << w(8) << working.tilt << ", Distance " << w(8)
               << working.distance << ", Separation " << w(10) << working.separation << ", s " << w(5) << i
               << ", t " << w(5) << j << "\n*************************************************" << std::flush;
        const JImage8 *t = f::stored(p.leftTemplates, i, j), *z = f::stored(p.zoneTemplates, i, j);
        if (t == nullptr || z == nullptr || !f::orient(*t, orientation, leftTemplate) ||
            !f::orient(*z, orientation, zones))
          return -1.0;
      }
      // The search range grows with the eye separation: a LookAround of 0.1 at separation 50
      // allows 5 pixels.
      const std::int32_t lookAround = static_cast<std::int32_t>(RE_Round(p.LookAround * working.separation));
      Match(luminance, *leftTemplate.image, *zones.image, working.leftDefect, lookAround, p.NoZones);
      working.leftDefect.Score(2);
      working.leftDefect.Discriminant(2);
      // Frees the left template early; the zones stay, since the right eye is matched with them
      // too.
      leftTemplate = f::EyeImage();
      // A weak left eye ends the pair here, which saves making and matching the right template.
      if (working.leftDefect.discriminant2 < p.MinDefectDiscriminant2 || working.leftDefect.score2 == 0.0) continue;

      if (made) {
        JImage8 *t = nullptr, *z = nullptr;
        const std::int32_t ok = p.makeTemplate(true, working.tilt, working.separation, t, z);
        rightTemplate.own(t);
        // makeTemplate hands over a second zone image; the first is already in use, so this one is
        // released at once.
        delete z;
        if (ok != 1 || t == nullptr) return -1.0;
      } else {
        const JImage8 *t = f::stored(p.rightTemplates, i, j);
        if (t == nullptr || !f::orient(*t, orientation, rightTemplate)) return -1.0;
      }
      Match(luminance, *rightTemplate.image, *zones.image, working.rightDefect, lookAround, p.NoZones);
      working.rightDefect.Score(2);
      working.rightDefect.Discriminant(2);
      if (working.rightDefect.discriminant2 < p.MinDefectDiscriminant2 || working.rightDefect.score2 == 0.0) continue;

      working.Score_Pair();
      working.Discriminant();
      if (log != nullptr) *log << "\n" << working;
      // A newcomer must beat the weakest entry strictly, so on equal scores the earlier pair
      // stays.
      if (listSize == 0 || working.discriminant < p.MinPairDiscriminant ||
          !(working.score > best[static_cast<std::size_t>(worst)].score))
        continue;
      best[static_cast<std::size_t>(worst)] = working;
      bestDistance[static_cast<std::size_t>(worst)] = eyeDistance;
      // The weakest entry must be found anew after each replacement. Scores 0.9, 0, 0 give entry
      // 1, so free places are filled before a real pair is displaced.
      for (std::int32_t k = 0; k < listSize; ++k)
        if (best[static_cast<std::size_t>(k)].score < best[static_cast<std::size_t>(worst)].score) worst = k;
    }
  }

  if (log != nullptr) *log << "\n\n *Best pairs list: Apply face verifier" << "\n";
  double bestCombined = 0.0;
  std::int32_t winner = -1;
  for (std::int32_t k = 0; k < listSize; ++k) {
    RE_EyePair &entry = best[static_cast<std::size_t>(k)];
    // A score of 0 marks a place no pair has taken; skipping it spares a verifier run.
    if (entry.score == 0.0) continue;
    if (p.ApplyFaceDetector != 0)
      entry.combinedScore = Verify_Face(luminance, entry, *verifier) * entry.score;
    else
      entry.combinedScore = entry.score;
    // The verifier can overturn the order of the scores: 0.9 * 0.2 = 0.18 loses to 0.6 * 0.8 =
    // 0.48. A combined score of 0 cannot win.
    if (entry.combinedScore > bestCombined) {
      bestCombined = entry.combinedScore;
      winner = k;
    }
    if (log != nullptr) *log << "\n" << entry;
  }
  if (winner >= 0) {
    // This is the place in the short list, which is not sorted, so it says nothing about rank.
    region.candidatePairIndex = static_cast<std::int16_t>(winner);
    region.pair = best[static_cast<std::size_t>(winner)];
    region.interEyeDistance = bestDistance[static_cast<std::size_t>(winner)];
    if (log != nullptr) *log << "\n\n*Pair with highest CombinedScore:" << region.pair << "\n";
  }
  // Still 0 when there is no winner, in which case the region's pair and eye distance were not
  // touched.
  return bestCombined;
}
