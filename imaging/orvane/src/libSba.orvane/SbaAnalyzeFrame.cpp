/*
 * Measures a frame of 864 cells, 24 rows of 36 in six planes, and leaves the figures in numbered
 * slots of the statistics record. FrameAnalysis::run prepares limits and storage, walks the cells
 * to fill accumulators and histograms, then derives means, percentiles, centres and modes from
 * them. The bits of the request decide what is gathered. Texture classes stay in the record
 * between calls: pass kind 2 reads the ones found there, the other kinds compute them anew. Pass
 * kind 1 uses no histograms and writes fewer results.
 */
#include "SbaAnalyzeFrame.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaGridMaps.h"

namespace sba_analyze_frame {

constexpr std::int32_t kCells = 864;
// Six channels of mean, minimum, maximum, sum and squares, then four remembered values: 5 * 6 + 4.
constexpr std::int32_t kSetSlots = 34;
// The order is that of the planes and of the aim, and also gives a channel's bit in a set's
// request byte: kN is 3, hence 0x08.
enum Channel : std::int32_t { kR, kG, kB, kN, kGM, kILL };

// A value v falls into bin (v + offset) / width. With offset 1300 and width 25, an N equal to the
// aim (v = 0) lands in bin 52.
struct HistogramShape {
  std::int32_t channel, bins, offset, width;
};

// H0 … H25.
constexpr HistogramShape kShapes[26] = {
    {kR, 500, 1000, 10},  {kR, 500, 1000, 10},  {kR, 500, 1000, 10},  {kR, 500, 1000, 10},  {kR, 500, 1000, 10},
    {kR, 500, 1000, 10},  {kG, 500, 1550, 10},  {kB, 500, 1320, 10},  {kN, 400, 1300, 25},  {kN, 400, 1300, 25},
    {kN, 400, 1300, 25},  {kN, 400, 1300, 25},  {kN, 400, 1300, 25},  {kN, 400, 1300, 25},  {kN, 400, 1300, 25},
    {kGM, 400, 200, 2},   {kILL, 500, 900, 4},  {kILL, 500, 900, 4},  {kILL, 500, 900, 4},  {kILL, 500, 900, 4},
    {kILL, 500, 900, 4},  {kILL, 500, 900, 4},  {kN, 400, 1300, 25},  {kN, 400, 1300, 25},  {kN, 400, 1300, 25},
    {kN, 400, 1300, 25}};

// Where the requests and the results of each histogram live: the request
// word and bit of the histogram, of its centre and of its mode (word −1:
// none), and the slots of its centre and mode.
struct HistogramUse {
  std::int32_t word, bit, centreWord, centreBit, centreSlot, modeWord, modeBit, modeSlot;
};

constexpr HistogramUse kUses[26] = {
    {7, 0x0100, 19, 0x01, 719, 21, 0x10, 726},      {8, 0x01, 19, 0x0100, 720, -1, 0, 0},
    {8, 0x02, 19, 0x0200, 721, -1, 0, 0},           {8, 0x04, 19, 0x0400, 722, -1, 0, 0},
    {8, 0x08, 19, 0x0800, 723, -1, 0, 0},           {8, 0x10, 19, 0x1000, 724, -1, 0, 0},
    {7, 0x0200, 19, 0x02, 707, 21, 0x20, 727},      {7, 0x0400, 19, 0x04, 706, 21, 0x40, 728},
    {7, 0x0800, 19, 0x08, 713, 21, 0x08, 725},      {8, 0x0100, 20, 0x01, 714, 21, 0x80, 729},
    {8, 0x0200, 20, 0x02, 715, 21, 0x0100, 730},    {8, 0x0400, 20, 0x04, 716, 21, 0x0200, 731},
    {8, 0x0800, 20, 0x08, 717, 21, 0x0400, 732},    {8, 0x1000, 20, 0x10, 718, 21, 0x0800, 733},
    {7, 0x4000, -1, 0, 0, -1, 0, 0},                {7, 0x1000, 19, 0x10, 708, -1, 0, 0},
    {7, 0x2000, 19, 0x20, 712, -1, 0, 0},           {9, 0x01, -1, 0, 0, -1, 0, 0},
    {9, 0x02, -1, 0, 0, -1, 0, 0},                  {9, 0x04, 20, 0x20, 709, -1, 0, 0},
    {9, 0x08, 20, 0x40, 710, -1, 0, 0},             {9, 0x10, 20, 0x80, 711, -1, 0, 0},
    {9, 0x0100, -1, 0, 0, -1, 0, 0},                {9, 0x0200, -1, 0, 0, -1, 0, 0},
    {9, 0x0400, -1, 0, 0, -1, 0, 0},                {9, 0x0800, -1, 0, 0, -1, 0, 0}};

// Percentile slots: histogram, percent, slot, request word and bit.
struct PercentileUse {
  std::int32_t histogram, percent, slot, word, bit;
};

// The position decides the slot, not the size: 5 stands between 45 and 50, and 50 is entry 10 and
// goes to slot 631 + 10 = 641. Sorting the list would move the results.
constexpr std::int32_t kH8Percents[21] = {1, 10, 15, 20, 25, 30, 35, 40, 45, 5, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 99};
// Word 15 bit 0x02: H8's percentiles are read at the cells themselves (see
// `percentile`) instead of at their bins' lower edges.
constexpr std::int32_t kH8CellsWord = 15, kH8CellsBit = 0x02;
constexpr std::int32_t kH0Percents[18] = {15, 20, 25, 30, 35, 40, 45, 5, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95};
constexpr std::int32_t kH14Percents[5] = {10, 50, 90, 95, 99};
constexpr std::int32_t kBandPercents[4] = {80, 90, 95, 99};

// Running figures of one set of cells. A channel that was not asked for keeps the start values
// 10000 and −10000 as its minimum and maximum, and these are written out with the rest of the set.
struct SetAccumulator {
  std::int32_t minimum[6], maximum[6], sum[6], squares[6], remembered[4];
  void reset() {
    for (int c = 0; c < 6; ++c) minimum[c] = 10000, maximum[c] = -10000, sum[c] = 0, squares[c] = 0;
    for (std::int32_t &r : remembered) r = 0;
  }
  void add(const std::int32_t *v, std::int32_t channels) {
    for (int c = 0; c < 6; ++c) {
      if ((channels & (1 << c)) == 0) continue;
      if (v[c] < minimum[c]) minimum[c] = v[c];
      if (v[c] > maximum[c]) maximum[c] = v[c];
      sum[c] += v[c];
    }
  }
  // Adds to N without looking at a request byte; used for weighted values, where the caller
  // decides.
  void addN(std::int32_t n) {
    if (n < minimum[kN]) minimum[kN] = n;
    if (n > maximum[kN]) maximum[kN] = n;
    sum[kN] += n;
  }
  // A frame of dense cells near the top of the scale sums more than 32 bits
  // hold: the sum wraps as the library's 32-bit arithmetic does, the same
  // bits on every build, instead of overflowing a signed add.
  void square(std::int32_t n) {
    // Each square loses its low five bits before it is added: an N of 320 adds 102400 >> 5 = 3200.
    squares[kN] = static_cast<std::int32_t>(static_cast<std::uint32_t>(squares[kN]) +
                                            static_cast<std::uint32_t>((n * n) >> 5));
  }
};

// One object serves one run: counters such as textured_ start from their initial zeros and run()
// does not reset them. Planes, aim, request, parameters and statistics belong to the caller and
// must outlive the object; it owns only bins_.
class FrameAnalysis {
 public:
  FrameAnalysis(const std::int16_t *planes, const std::int32_t *aim, std::int32_t orientation, std::int32_t sceneCode,
                std::int32_t passKind, const SbaStatsRequest &request, const SbaPcodeParams &params,
                const SbaFOSResults *fos, SbaFrameStats &stats)
      : planes_(planes), aim_(aim), orientation_(orientation), scene_(sceneCode), pass_(passKind), rq_(request),
        p_(params.value), fos_(fos), out_(stats) {}
  // Frees the histograms on each way out of run(); with pass kind 1 the pointer is null, which
  // free accepts.
  ~FrameAnalysis() { std::free(bins_); }

  std::int32_t run(std::int32_t selector);

 private:
  bool requested(std::int32_t word, std::int32_t bit) const { return (rq_.word[word] & bit) != 0; }
  // Each word holds the channel bytes of two sets, the even one in the low half: set 5 is the high
  // byte of word 2.
  std::int32_t byteOf(std::int32_t set) const {
    const std::uint16_t w = rq_.word[set / 2];
    return set % 2 == 0 ? (w & 0xFF) : (w >> 8);
  }
  // Each histogram gets 500 places, including those that use only 400 bins.
  std::int16_t *histogram(std::int32_t h) { return bins_ + 500 * h; }
  // Makes the request test itself, so callers can offer each cell unconditionally. Values outside
  // the range are counted in the first or last bin and are not lost.
  void addToHistogram(std::int32_t h, const std::int32_t *v) {
    if (bins_ == nullptr || !requested(kUses[h].word, kUses[h].bit)) return;
    const HistogramShape &s = kShapes[h];
    std::int32_t bin = (v[s.channel] + s.offset) / s.width;
    bin = bin < 0 ? 0 : bin >= s.bins ? s.bins - 1 : bin;
    ++histogram(h)[bin];
  }
  void relative(std::int32_t cell, std::int32_t *v) const {
    for (int c = 0; c < 6; ++c) v[c] = planes_[c * kCells + cell] - aim_[c];
  }
  bool textured(std::int32_t cell) const;
  void accumulate();
  void bandPass(std::int32_t firstBit, std::int32_t firstSet, bool histograms);
  void bandPasses();
  // With `cells` (the histogram's values of every cell, in ascending
  // order), the value of the cell the walk ends at instead of its bin's
  // lower edge.
  std::int32_t percentile(std::int32_t h, std::int32_t percent, const std::int32_t *cells = nullptr) const;
  bool centre(std::int32_t h, std::int32_t &value) const;
  std::int32_t mode(std::int32_t h) const;
  void writeSet(std::int32_t set, const SetAccumulator &a, std::int32_t count, bool remembered);
  void writeSetsFourteenOn();
  std::int32_t summaries(std::int32_t *slots);

  const std::int16_t *planes_;
  const std::int32_t *aim_;
  std::int32_t orientation_, scene_, pass_;
  const SbaStatsRequest &rq_;
  const std::int16_t *p_;
  const SbaFOSResults *fos_;
  SbaFrameStats &out_;

  std::int16_t *bins_ = nullptr;
  std::int32_t hueLimits_[4] = {};
  SbaGridMaps::Map weights_ = SbaGridMaps::kOther;
  SetAccumulator sets_[18] = {};
  std::int32_t textured_ = 0, texturedCentre_ = 0, weightSum_ = 0, centreWeightSum_ = 0;
  std::int32_t hueClass_ = 0, dark_ = 0, darkLimit_ = 0;
  std::int32_t strips_[2][2] = {};
  bool classMap_ = false;
};

// Compares the spread of N with the threshold and uses raw values, since the aim would cancel out
// of a difference. A spread equal to the threshold is not textured.
bool FrameAnalysis::textured(std::int32_t cell) const {
  // The nine N values around the cell, read through the contiguous block of
  // six planes: at the grid's edges they fall into the next row or plane.
  static constexpr std::int32_t kAround[9] = {-37, -36, -35, -1, 0, 1, 35, 36, 37};
  const std::int16_t *n = planes_ + kN * kCells + cell;
  std::int32_t most = n[kAround[0]], least = most;
  for (std::int32_t d : kAround) {
    if (n[d] > most) most = n[d];
    if (n[d] < least) least = n[d];
  }
  return most - least > p_[kSbaTextureThreshold];
}

// Feeds sets 0 to 5 and 14 to 17, all histograms except the bands', the class map, the dark count
// and the edge strips in one walk. For each cell the class has to be settled before the sums that
// depend on it.
void FrameAnalysis::accumulate() {
  std::uint8_t *classes = out_.bytes + kSbaClassMapByte;
  // Read before this pass writes its sets, so it is what the work record held on entry.
  const std::int32_t setMean14 = out_.slots[494];
  // Orientations 2 and 6 make the strip at columns 33 to 35 the first one; the others start with
  // columns 0 to 2.
  const std::int32_t strip1 = orientation_ == 2 || orientation_ == 6 ? 33 : 0;
  const std::int32_t strip2 = strip1 == 0 ? 33 : 0;
  const std::int32_t chromaLow = hueLimits_[0] * hueLimits_[0], chromaHigh = hueLimits_[1] * hueLimits_[1];
  const bool nRequested14 = (rq_.word[7] & (1 << kN)) != 0;
  for (std::int32_t cell = 0; cell < kCells; ++cell) {
    std::int32_t v[6];
    relative(cell, v);
    const std::int32_t mask = SbaGridMaps::regionMask(orientation_, cell);
    const std::int32_t weight = SbaGridMaps::weight(weights_, cell);
    const std::int32_t column = cell % 36;

    SetAccumulator &all = sets_[0];
    all.add(v, byteOf(0));
    if (requested(10, 0x08)) all.square(v[kN]);
    // add() has just updated the maximum, so equality marks a cell that sets or ties it, and the
    // last such cell supplies the remembered colour. This needs N among the channels requested for
    // set 0.
    if (requested(21, 0x01) && v[kN] == all.maximum[kN]) all.remembered[0] = v[kGM], all.remembered[1] = v[kILL];
    if (requested(21, 0x02) && v[kN] == all.minimum[kN]) all.remembered[2] = v[kGM], all.remembered[3] = v[kILL];

    // The lowest of the five region bits decides, and the break keeps a cell from counting in two
    // regions.
    for (std::int32_t q = 0; q < 5; ++q) {
      if ((mask & (1 << q)) == 0) continue;
      sets_[1 + q].add(v, byteOf(1 + q));
      addToHistogram(1 + q, v);
      addToHistogram(9 + q, v);
      addToHistogram(17 + q, v);
      if (q == 4 && requested(10, 0x08)) sets_[5].square(v[kN]);
      break;
    }
    if (fos_ != nullptr && v[kN] < darkLimit_) ++dark_;
    if ((rq_.word[7] >> 8) != 0) {
      for (std::int32_t h : {0, 6, 7, 8, 15, 16}) addToHistogram(h, v);
    }

    if (classMap_) {
      // Pass kind 2 keeps the classes in the record, so it needs an earlier pass over the same
      // frame with the same record.
      if (pass_ != 2) classes[cell] = weight != 0 && textured(cell) ? 1 : 0;
      if (pass_ != 1 && weight != 0 && classes[cell] != 1) {
        const std::int32_t hue = SbaAxes::hueIndex(v[kR], v[kG], v[kB]);
        const std::int32_t chroma = v[kGM] * v[kGM] + v[kILL] * v[kILL];
        // Class 2 is for weighted cells without texture that are dense enough and have hue and
        // chroma strictly inside their limits. Chroma is compared squared, which saves a root per
        // cell.
        if (v[kN] >= setMean14 + p_[kSbaHueClassMargin] && hueLimits_[2] < hue && hue < hueLimits_[3] &&
            chromaLow < chroma && chroma < chromaHigh)
          classes[cell] = static_cast<std::uint8_t>(classes[cell] | 2);
      }
    }
    const bool centreCell = (mask & 0x10) != 0;
    if (classes[cell] == 1) {
      ++textured_;
      weightSum_ += weight;
      addToHistogram(14, v);
      sets_[14].add(v, rq_.word[7] & 0xFF);
      const std::int32_t weighted = weight * v[kN];
      if (nRequested14) sets_[15].addN(weighted);
      if (requested(10, 0x40)) sets_[14].square(v[kN]), sets_[15].square(weighted);
      if (centreCell) {
        ++texturedCentre_;
        centreWeightSum_ += weight;
        sets_[17].sum[kN] += weighted;
        if (requested(10, 0x80)) sets_[16].square(v[kN]), sets_[17].square(weighted);
      }
    } else if (classes[cell] == 2) {
      // These cells enter the weight sum and the weighted set 15, with an offset added to their N,
      // but not the textured count or set 14.
      ++hueClass_;
      weightSum_ += weight;
      const std::int32_t weighted = weight * (v[kN] + p_[kSbaHueClassOffset]);
      sets_[15].addN(weighted);
      if (requested(10, 0x40)) sets_[15].square(weighted);
    }
    if (pass_ != 1) {
      for (std::int32_t s = 0; s < 2; ++s) {
        // Each strip is 3 columns by 24 rows, 72 cells, which is the divisor run() uses for the
        // means.
        const std::int32_t first = s == 0 ? strip1 : strip2;
        if (column >= first && column <= first + 2) strips_[s][0] += v[kR], strips_[s][1] += v[kB];
      }
    }
  }
}

// One pass over all cells that adds each cell to the set of the first of
// four region bits it carries (and, for the horizontal bands, its N to their
// histograms).
void FrameAnalysis::bandPass(std::int32_t firstBit, std::int32_t firstSet, bool histograms) {
  for (std::int32_t cell = 0; cell < kCells; ++cell) {
    std::int32_t v[6];
    relative(cell, v);
    const std::int32_t mask = SbaGridMaps::regionMask(orientation_, cell);
    for (std::int32_t b = 0; b < 4; ++b) {
      if ((mask & (firstBit << b)) == 0) continue;
      sets_[firstSet + b].add(v, byteOf(firstSet + b));
      if (histograms) addToHistogram(22 + b, v);
      break;
    }
  }
}

// Words 3 and 4 hold the requests of sets 6 to 9, words 5 and 6 those of sets 10 to 13, and word 9
// includes the bands' histograms; a walk over the cells is skipped when its words are zero.
void FrameAnalysis::bandPasses() {
  if (rq_.word[3] != 0 || rq_.word[4] != 0 || rq_.word[9] != 0) bandPass(0x20, 6, true);
  if (rq_.word[5] != 0 || rq_.word[6] != 0) bandPass(0x200, 10, false);
}

// Adds up bins from the lowest until the target count is reached and gives the lower edge of the
// last bin added: 50 % of 864 samples stops at the 432nd. For an empty histogram no bin is added
// and the result lies one width below the range, −1325 for H8.
std::int32_t FrameAnalysis::percentile(std::int32_t h, std::int32_t percent, const std::int32_t *cells) const {
  const HistogramShape &s = kShapes[h];
  const std::int16_t *bins = bins_ + 500 * h;
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < s.bins; ++i) n += bins[i];
  const std::int32_t target = static_cast<std::int16_t>(SbaAxes::roundedDivide(n * percent, 100));
  std::int32_t k = 0, sum = 0;
  while (sum < target && k < s.bins) sum += bins[k++];
  const std::int32_t edge = (k - 1) * s.width - s.offset;
  // The target-th sorted cell is the one the walk stopped at only if the histogram counted all 864
  // cells; otherwise the edge is used.
  if (cells == nullptr || k == 0 || sum < target || n != kCells) return edge;
  // The target-th cell itself, held to the histogram's range as its bins
  // hold it. A bin edge read as it is jumps a whole bin (25 N) when grain
  // moves one cell across it; the cell's own value moves as the cells do.
  const std::int32_t value = cells[target - 1];
  const std::int32_t lowest = -s.offset, highest = (s.bins - 1) * s.width - s.offset;
  return value < lowest ? lowest : value > highest ? highest : value;
}

// Averages the numbers of the bins with at least two samples, each counted once however full it
// is, so stray single cells have no say. The factor 1000 keeps the fraction: bins 50, 51 and 53
// give 51333, then 1283, and less the offset 1300 the centre is −17.
bool FrameAnalysis::centre(std::int32_t h, std::int32_t &value) const {
  const HistogramShape &s = kShapes[h];
  const std::int16_t *bins = bins_ + 500 * h;
  std::int32_t numbers = 0, count = 0;
  for (std::int32_t i = 0; i < s.bins; ++i)
    if (bins[i] >= 2) numbers += i, ++count;
  if (count == 0) return false;
  const std::int32_t m = SbaAxes::roundedDivide(1000 * numbers, count);
  value = SbaAxes::roundedDivide(m * s.width, 1000) - s.offset;
  return true;
}

// The lowest bin wins a tie, and an empty histogram gives the lower end of its range.
std::int32_t FrameAnalysis::mode(std::int32_t h) const {
  const HistogramShape &s = kShapes[h];
  const std::int16_t *bins = bins_ + 500 * h;
  std::int32_t best = 0;
  for (std::int32_t i = 1; i < s.bins; ++i)
    if (bins[i] > bins[best]) best = i;
  return best * s.width - s.offset;
}

// Writes a set's 34 slots in fixed blocks of six. `count` is the divisor of the means, which are
// cut towards zero; a count of 0 gives means of 0.
void FrameAnalysis::writeSet(std::int32_t set, const SetAccumulator &a, std::int32_t count, bool remembered) {
  std::int32_t *slot = out_.slots + kSbaFirstFeatureSlot + kSetSlots * set;
  for (int c = 0; c < 6; ++c) {
    slot[c] = count == 0 ? 0 : a.sum[c] / count;
    slot[6 + c] = a.minimum[c];
    slot[12 + c] = a.maximum[c];
    slot[18 + c] = a.sum[c];
    slot[24 + c] = a.squares[c];
  }
  for (int r = 0; r < 4; ++r) slot[30 + r] = remembered ? a.remembered[r] : 0;
}

// Keeps sets 14 to 17 usable on frames with little texture. With too few textured cells, set 0
// stands in for 14 and 15 and the centre region, set 5, for 16 and 17. With enough of them but
// none in the centre, only 16 and 17 are replaced. Pass kind 1 writes just 14 and 16.
void FrameAnalysis::writeSetsFourteenOn() {
  static constexpr std::int32_t kRegion[14] = {864, 162, 162, 162, 162, 216, 216, 216, 216, 216, 216, 216, 216, 216};
  const bool enough = textured_ > p_[kSbaMinTextured];
  const bool all = pass_ != 1;
  if (enough) {
    writeSet(14, sets_[14], textured_, false);
    if (all) writeSet(15, sets_[15], textured_, false);
    if (texturedCentre_ != 0) {
      writeSet(16, sets_[16], texturedCentre_, false);
      if (all) writeSet(17, sets_[17], texturedCentre_, false);
    } else {
      writeSet(16, sets_[5], kRegion[5], false);
      if (all) writeSet(17, sets_[5], kRegion[5], false);
    }
  } else {
    writeSet(14, sets_[0], kRegion[0], true);
    if (all) writeSet(15, sets_[0], kRegion[0], true);
    writeSet(16, sets_[5], kRegion[5], false);
    if (all) writeSet(17, sets_[5], kRegion[5], false);
  }
}

// Percentiles, centres and modes into slots 631 … 733 (of `slots`, indexed
// by slot number); 6301 when a requested centre has no bin of two samples.
std::int32_t FrameAnalysis::summaries(std::int32_t *slots) {
  // A percent of 0 stands for a whole list of percentiles written from the given slot on; other
  // entries fill a single slot.
  const PercentileUse uses[] = {
      {8, 0, 631, 15, 0x01},  {14, 0, 652, 18, 0x01}, {13, 10, 657, 15, 0x20}, {13, 95, 658, 15, 0x20},
      {0, 1, 659, 12, 0x01},  {0, 10, 660, 12, 0x01}, {0, 0, 666, 12, 0x01},   {0, 99, 689, 12, 0x01}};
  for (const PercentileUse &u : uses) {
    if (!requested(u.word, u.bit)) continue;
    if (u.histogram == 8) {
      std::int32_t *cells = nullptr;
      // If this storage can't be had, `cells` stays null and percentile() falls back to the bins'
      // edges.
      if (requested(kH8CellsWord, kH8CellsBit))
        cells = static_cast<std::int32_t *>(std::malloc(kCells * sizeof(std::int32_t)));
      if (cells != nullptr) {
        for (std::int32_t cell = 0; cell < kCells; ++cell) cells[cell] = planes_[kN * kCells + cell] - aim_[kN];
        std::sort(cells, cells + kCells);
      }
      for (std::int32_t i = 0; i < 21; ++i) slots[u.slot + i] = percentile(8, kH8Percents[i], cells);
      std::free(cells);
    } else if (u.histogram == 14) {
      for (std::int32_t i = 0; i < 5; ++i) slots[u.slot + i] = percentile(14, kH14Percents[i]);
    } else if (u.histogram == 0 && u.percent == 0) {
      for (std::int32_t i = 0; i < 18; ++i) slots[u.slot + i] = percentile(0, kH0Percents[i]);
    } else {
      slots[u.slot] = percentile(u.histogram, u.percent);
    }
  }
  for (std::int32_t q = 0; q < 5; ++q) {
    if (!requested(12, 0x02 << q)) continue;
    slots[661 + q] = percentile(1 + q, 10);
    slots[684 + q] = percentile(1 + q, 95);
  }
  for (std::int32_t b = 0; b < 4; ++b) {
    if (!requested(15, 0x0100 << b)) continue;
    for (std::int32_t i = 0; i < 4; ++i) slots[690 + 4 * b + i] = percentile(22 + b, kBandPercents[i]);
  }
  for (std::int32_t h = 0; h < 26; ++h) {
    const HistogramUse &u = kUses[h];
    if (u.centreWord >= 0 && requested(u.centreWord, u.centreBit) && !centre(h, slots[u.centreSlot]))
      return kSbaNoRealRoots;
    if (u.modeWord >= 0 && requested(u.modeWord, u.modeBit)) slots[u.modeSlot] = mode(h);
  }
  return kSbaOk;
}

std::int32_t FrameAnalysis::run(std::int32_t selector) {
  // Each selector has its own four parameters: two chroma limits followed by two hue limits.
  std::int32_t limits;
  switch (selector) {
    case 2: limits = 35; break;
    case 1: limits = 39; break;
    case 8: limits = 27; break;
    case 4: limits = 31; break;
    default: return kSbaBadArgument;
  }
  for (std::int32_t i = 0; i < 4; ++i) hueLimits_[i] = p_[limits + i];
  weights_ = SbaGridMaps::weightMapOf(orientation_);
  for (SetAccumulator &set : sets_) set.reset();
  if (pass_ != 1) {
    // Cleared storage starts the counts at zero. A cell enters a given histogram at most once, so
    // a bin never exceeds 864 and 16 bits are enough.
    bins_ = static_cast<std::int16_t *>(std::calloc(26 * 500, sizeof(std::int16_t)));
    if (bins_ == nullptr) return kSbaNoHistogramStorage;
  }
  // Cleared first and filled from `summary` only at the end, so a failed centre leaves zeros here
  // and not part of the results.
  for (std::int32_t slot = 631; slot <= 733; ++slot) out_.slots[slot] = 0;
  // Classes are needed by sets 14 to 17 (the low byte), by histogram 14 (0x4000) and by the
  // squares of the textured sets.
  classMap_ = (rq_.word[7] & 0x40FF) != 0 || requested(10, 0x40);
  if (fos_ != nullptr) {
    const std::int32_t offset = p_[scene_ == 1 ? kSbaDarkOffsetScene1 : kSbaDarkOffset];
    // The aim's N is subtracted because the limit is compared with values relative to the aim.
    darkLimit_ = offset + SbaAxes::n(fos_->fosDmin[0], fos_->fosDmin[1], fos_->fosDmin[2]) - aim_[kN];
  }

  accumulate();
  bandPasses();

  std::int16_t *h = out_.shorts;
  h[3] = static_cast<std::int16_t>(textured_);
  h[4] = static_cast<std::int16_t>(weightSum_);
  h[5] = static_cast<std::int16_t>(texturedCentre_);
  h[6] = static_cast<std::int16_t>(centreWeightSum_);
  if (pass_ != 1) {
    h[7] = static_cast<std::int16_t>(strips_[0][0] / 72);
    h[8] = static_cast<std::int16_t>(strips_[0][1] / 72);
    h[9] = static_cast<std::int16_t>(strips_[1][0] / 72);
    h[10] = static_cast<std::int16_t>(strips_[1][1] / 72);
  }
  h[11] = static_cast<std::int16_t>(dark_);
  h[13] = static_cast<std::int16_t>(hueClass_);

  std::int32_t summary[734] = {};
  if (pass_ != 1) {
    const std::int32_t result = summaries(summary);
    if (result != kSbaOk) return result;
  }

  static constexpr std::int32_t kRegion[14] = {864, 162, 162, 162, 162, 216, 216, 216, 216, 216, 216, 216, 216, 216};
  // Sets without a requested channel are skipped and their slots keep what they held. Only set 0
  // carries remembered colours.
  for (std::int32_t set = 0; set < 14; ++set)
    if (byteOf(set) != 0) writeSet(set, sets_[set], kRegion[set], set == 0);
  if (rq_.word[7] != 0) writeSetsFourteenOn();
  out_.slots[627] = textured_;
  if (pass_ == 1) return kSbaOk;

  out_.slots[628] = texturedCentre_;
  out_.slots[629] = weightSum_;
  out_.slots[630] = centreWeightSum_;
  for (std::int32_t slot = 631; slot <= 733; ++slot) out_.slots[slot] = summary[slot];
  // The weighted mean of N, with class 2 cells included in both sum and weights. With too little
  // texture or no weight, the mean N in set 0's slot is used.
  out_.slots[734] = textured_ > p_[kSbaMinTextured] && weightSum_ != 0 ? sets_[15].sum[kN] / weightSum_
                                                                       : out_.slots[kSbaFirstFeatureSlot + kN];

  const std::int32_t allowance = p_[scene_ == 1 ? kSbaDarkAllowance : kSbaDarkAllowance2];
  const std::int32_t remainder = p_[scene_ == 1 ? kSbaDarkRemainder : kSbaDarkRemainder2];
  std::int32_t excess = 0;
  // Dark cells beyond the allowance, in thousandths of the remainder: 300 dark cells, an allowance
  // of 200 and a remainder of 400 give 250. An allowance of 0 gives 1000 whatever the count. Sba
  // reads this value as its mix.
  if (allowance == 0) {
    excess = 1000;
  } else if (dark_ > allowance) {
    excess = SbaAxes::roundedDivide((dark_ - allowance) * 1000, remainder > 0 ? remainder : 1);
  }
  h[12] = static_cast<std::int16_t>(excess);
  return kSbaOk;
}

}  // namespace sba_analyze_frame

// Request, parameters and statistics are dereferenced at once and must not be null; null
// fosResults just leaves the dark count at 0.
std::int32_t SbaAnalyzeFrame(const std::int16_t *planes, const std::int32_t *aim, std::int32_t orientation,
                             std::int32_t sceneCode, std::int32_t passKind, std::int32_t selector,
                             const SbaStatsRequest *request, const SbaPcodeParams *params,
                             const SbaFOSResults *fosResults, SbaFrameStats *stats) {
  sba_analyze_frame::FrameAnalysis analysis(planes, aim, static_cast<std::int16_t>(orientation),
                                            static_cast<std::int16_t>(sceneCode), static_cast<std::int16_t>(passKind),
                                            *request, *params, fosResults, *stats);
  return analysis.run(selector);
}
