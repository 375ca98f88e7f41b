/*
 * Balances one scene in two passes that share the records of this object. Construction loads the
 * parameter set, the decoded pcode and the sector table. The first pass measures the image,
 * leaving sample planes, channel minima and a column histogram, and makes the first Sba call; once
 * the order's statistics exist, the second pass calls Sba again on the same planes and work
 * record, derives the shifts with Preference and classifies the frame. When statistics are off or
 * give no results, one Sba call in mode 0 does the balance instead. The second pass takes no
 * image, so it depends on a first pass having run.
 */
#include "OrvSbaCapabilityImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "OrvCache.h"
#include "OrvCoreMisc.h"
#include "OrvDump.h"
#include "OrvOrder.h"
#include "SbaEntries.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvInstallSbaFiles.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "sbaFosParamsOf.h"
#include "sbaPrefsRecordOf.h"
#include "sbaSwitchesOf.h"
#include "sbaWriteDebugImages.h"
#include "selectSbaDpi.h"

namespace orv_sba_capability_impl {

const char *const kOrvSbaCapabilityImplFile = "src\\libSba.orvane\\OrvSbaCapabilityImpl";
const char *const kConstructor = "OrvSbaCapabilityImpl::OrvSbaCapabilityImpl()";
const char *const kPass1 = "OrvSbaCapabilityImpl::analyzePass1()";
const char *const kPass2 = "OrvSbaCapabilityImpl::analyzePass2()";
const char *const kSetDpi = "OrvSbaCapabilityImpl::setDpiFromContext";

OrvErrorPtr sbaError(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvSbaCapabilityImplFile, line);
}

// Absent and failed are kept apart because the scene values read this way are optional: an absent
// one falls back to a default, a failed lookup ends the pass.
enum class Found { found, absent, failed };

// An exact-size value of the context.
Found readValue(const OrvSceneContextPtr &context, const char *name, void *value, std::uint32_t size) {
  // find gets the address of this local pointer. If the pointer is still set afterwards the value
  // is in the caller's variable; if it has become null the context has no such value.
  void *buffer = value;
  if (context->find(name, &buffer, size, true) != orvNoError) return Found::failed;
  return buffer != nullptr ? Found::found : Found::absent;
}

OrvErrorPtr contextOf(OrvScene *scene, OrvSceneContextPtr &context, const char *function,
                      std::int32_t line) {
  if (!scene || scene->getSceneContext(context) != orvNoError || !context)
    return sbaError(1, function, "Can't get scene context.", line);
  return orvNoError;
}

// A histogram bin of a column mean (in thousands of density units); a
// negative mean counts in the first bin.
std::int32_t binOf(double mean) {
  // The result is held to 0 … 409. A mean of 1.234 gives 123.4 and so bin 123, and 5.0 goes into
  // bin 409.
  if (mean > 4.095) return 409;
  return std::max(static_cast<std::int32_t>(mean * 100.0), 0);
}

// The counts of bins from − 3 to from + 3 that exist, and of the three
// middle ones.
bool isSharp(const std::int32_t *histogram, std::int32_t peak) {
  std::int64_t wide = 0, narrow = 0;
  for (std::int32_t i = peak - 3; i <= peak + 3; ++i) {
    if (i < 0 || i >= OrvSbaCapabilityImpl::kHistogramBins) continue;
    wide += histogram[i];
    if (i >= peak - 1 && i <= peak + 1) narrow += histogram[i];
  }
  // The peak is sharp when its middle three bins hold at least 60 % of the seven. Counts 1 2 10 20
  // 10 2 1 give 40 of 46, which passes 27.6; seven bins of 10 give 30 of 70, which misses 42.
  return static_cast<double>(narrow) >= 0.6 * static_cast<double>(wide);
}

void printTriple(std::ostream &stream, const char *label, const std::int16_t *values, std::int32_t count) {
  stream << label;
  for (std::int32_t i = 0; i < count; ++i) stream << (i == 0 ? "" : "  ") << values[i];
  stream << "\n";
}

// The frame's exposure record with the colour a balance to the roll would
// give it (the roll's neutral point carried along the grey line to the
// frame's level), when the frame takes its colour from its own balance and
// the roll's neutral point comes from the roll's greys. The balance takes a
// frame's colour off by the average of its content, so a frame full of one
// colour (a sunset, a sky, snow in shade) would get the opposite cast; the
// film's neutral is common to the roll. Leaving a frame up to 10 units of
// its own lean put every colour-negative path's greys further from neutral
// (their greys on the other scenes .019 to .073 against .008 to .059), and
// would not follow a frame lit otherwise than the roll, which needs some
// hundred units.
SbaExposureRecord atTheRollsColour(const SbaExposureRecord &exposure, const SbaFOSResults *roll, std::uint8_t modes) {
  // The change is made on a copy, so the exposure record that the facade hands out keeps the
  // frame's own colour. tsxd[0], the level, stays as it is and is the point at which the roll's
  // colour is read.
  SbaExposureRecord balanced = exposure;
  if (roll == nullptr || roll->ofpoMethod != kSbaPointFromRollGreys || (modes & 0xF0) != 0) return balanced;
  double gm, ill;
  sbaRollColourAt(*roll, exposure.tsxd[0], gm, ill);
  balanced.tsxd[1] = static_cast<std::int16_t>(std::lround(gm));
  balanced.tsxd[2] = static_cast<std::int16_t>(std::lround(ill));
  return balanced;
}

}  // namespace orv_sba_capability_impl

using orv_sba_capability_impl::atTheRollsColour;
using orv_sba_capability_impl::contextOf;
using orv_sba_capability_impl::Found;
using orv_sba_capability_impl::kOrvSbaCapabilityImplFile;
using orv_sba_capability_impl::readValue;
using orv_sba_capability_impl::sbaError;

OrvErrorPtr OrvSbaCapabilityImpl::initialize(const std::string &folder) { return orvInstallSbaFiles(folder); }

OrvSbaCapabilityImpl::OrvSbaCapabilityImpl(OrvScenePtr owner, const std::string &fos)
    : scene(owner.get()), fosName(fos) {
  using orv_sba_capability_impl::kConstructor;
  // The defaults are set before anything can fail, so the switches hold defined values even when
  // the context cannot be read.
  switches = sbaSwitchesOf(nullptr);
  setStatus(orvGuard({kConstructor, kOrvSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = contextOf(scene, context, kConstructor, __LINE__); error != orvNoError) return error;
    std::vector<std::uint8_t> record(kSbaIxRecordSize);
    // 1 means that the record was filled in, 0 that the scene has none, in which case the defaults
    // from above stay. Other results are errors.
    switch (OrvCoreMisc::getIxInformation(context, record.data())) {
      case 1:
        switches = sbaSwitchesOf(record.data());
        break;
      case 0:
        break;
      default:
        return sbaError(1, kConstructor, "Can't get IX information from scene context", __LINE__);
    }
    flags = 0;
    return setDpiFromContext(context);
  }));
}

// Takes the parameters, pcode and sector table from the caller instead of a scene context and the
// cache. It checks the sector table before decoding, so that failure leaves nothing to free.
OrvSbaCapabilityImpl::OrvSbaCapabilityImpl(const OrvSbaDPI &dpi, const void *pcodeBlock, std::int32_t pcodeLength,
                                           const std::int8_t *sectorTable, const std::uint8_t *ixRecord)
    : sbaDpi(dpi) {
  switches = sbaSwitchesOf(ixRecord);
  if (sectorTable == nullptr) {
    setStatus(sbaError(1, orv_sba_capability_impl::kConstructor, "Can't get SFS table", __LINE__));
    return;
  }
  SbaPcode *decoded = nullptr;
  if (pcodeBlock == nullptr || SbaDecodePcode(pcodeBlock, pcodeLength, &decoded) != 0 || decoded == nullptr) {
    setStatus(sbaError(1, orv_sba_capability_impl::kSetDpi, "SbaDecodePcode failed.", __LINE__));
    return;
  }
  pcode = decoded;
  // The table is copied, so the caller's memory is not needed after construction. hasSfsTable is
  // set last, when the pcode is in place as well.
  std::copy_n(sectorTable, OrvSfsTableDPI::kTableSize, sfsTableDpi.table);
  hasSfsTable = true;
}

OrvSbaCapabilityImpl::~OrvSbaCapabilityImpl() { SbaFreePcode(pcode); }

OrvErrorPtr OrvSbaCapabilityImpl::setCmdSwitchFromContext(const OrvSceneContextPtr &context) {
  const char *const function = "OrvSbaCapabilityImpl::setCmdSwitchFromContext";
  // The flags are rebuilt at the start of both passes, so a value that changed or went from the
  // context in between does not leave an old bit behind.
  flags = 0;
  std::int16_t strangeLight = 0, lighting = 0;
  void *strange = &strangeLight, *light = &lighting;
  if (OrvErrorPtr error = context->find("strangeLight", &strange, 2, true); error != orvNoError)
    return orvPropagateError(error, function, kOrvSbaCapabilityImplFile, __LINE__);
  if (OrvErrorPtr error = context->find("lighting", &light, 2, true); error != orvNoError)
    return orvPropagateError(error, function, kOrvSbaCapabilityImplFile, __LINE__);
  // The lighting bits exclude each other and other lighting values set neither. strangeLight 1
  // with lighting 2 gives kStrangeLight | kLighting2.
  if (strange != nullptr && strangeLight != 0) flags |= kStrangeLight;
  if (light != nullptr && lighting == 2) flags |= kLighting2;
  if (light != nullptr && lighting == 1) flags |= kLighting1;
  return orvNoError;
}

OrvErrorPtr OrvSbaCapabilityImpl::setDpiFromContext(const OrvSceneContextPtr &context) {
  using orv_sba_capability_impl::kSetDpi;
  return orvGuard({kSetDpi, kOrvSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = selectSbaDpi(context, sbaDpi); error != orvNoError) {
      orvAddContext(error, kSetDpi, "Can't select SBA DPI", kOrvSbaCapabilityImplFile, __LINE__);
      return error;
    }
    // The pointer is cleared and the flag dropped before the first return that follows. Otherwise
    // a failure below would leave a freed pcode for the destructor to free again, and the passes
    // would go on with an old sector table.
    SbaFreePcode(pcode);
    pcode = nullptr;
    hasSfsTable = false;
    if (orvEngineCache == nullptr) return sbaError(8, kSetDpi, "Orvane cache does not exist.", __LINE__);
    const std::string pcodeKey = sbaDpi.params.pcode;
    OrvCacheToken token = OrvInvalidToken;
    // A failed lookup, a missing item and an item that cannot be read all end in the same error 5,
    // which names the key.
    if (orvEngineCache->lookup(token, pcodeKey) != orvNoError || token == OrvInvalidToken ||
        orvEngineCache->getByKey(pcodeKey, pcodeDpi) != orvNoError)
      return sbaError(5, kSetDpi, "pcode " + pcodeKey + " not found.", __LINE__);
    SbaPcode *decoded = nullptr;
    if (SbaDecodePcode(pcodeDpi.block(), pcodeDpi.size, &decoded) != 0 || decoded == nullptr)
      return sbaError(1, kSetDpi, "SbaDecodePcode failed.", __LINE__);
    // The object now owns the decoded pcode; it is freed by the next call of this method or by the
    // destructor.
    pcode = decoded;
    const std::string sfsKey = sbaDpi.params.sfsTable;
    if (OrvErrorPtr error = orvEngineCache->getByKey(sfsKey, sfsTableDpi); error != orvNoError) {
      orvAddContext(error, kSetDpi, ("Can' find get SFS table with key '" + sfsKey + "'").c_str(),
                    kOrvSbaCapabilityImplFile, __LINE__);
      return error;
    }
    // Set only after pcode and table have both been loaded, so a pass that checks this one flag
    // also knows that pcode is there.
    hasSfsTable = true;
    return orvNoError;
  });
}

// Copies the chosen columns into a dense buffer without line gaps, keeping the image's kind of
// layout, so later code needs just the column count and the height.
std::vector<std::int16_t> OrvSbaCapabilityImpl::compacted(const OrvImageData &image, std::int32_t firstColumn,
                                                          std::int32_t columns) {
  std::ptrdiff_t line = 0, pixel = 0;
  image.getIncrements(line, pixel);
  const std::ptrdiff_t band = image.getBandIncrement();
  const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(image.height);
  std::vector<std::int16_t> samples(3 * count);
  const bool interleaved = image.layout == ORV_PIXEL_INTERLEAVED;
  std::size_t at = 0;
  for (std::int32_t y = 0; y < image.height; ++y)
    for (std::int32_t x = firstColumn; x < firstColumn + columns; ++x, ++at) {
      const orvPixel_t *p = image.image + x * pixel + y * line;
      // The source is always addressed through its increments; the target index depends on the
      // layout. With 2 columns and 2 lines, count is 4, and the green sample of pixel 1 goes to 3
      // * 1 + 1 = 4 when interleaved and to 1 * 4 + 1 = 5 when in planes.
      for (std::size_t b = 0; b < 3; ++b) samples[interleaved ? 3 * at + b : b * count + at] = p[b * band];
    }
  return samples;
}

// Looks for two separate groups of columns in the histogram, as a frame with a splice would show.
// It needs colMeanHist complete, and sets class 10 when both outer peaks are sharp and 0
// otherwise.
void OrvSbaCapabilityImpl::classifyHistogram() {
  using orv_sba_capability_impl::isSharp;
  const SbaParams &p = params();
  spliceHistogramClass = 0;
  peakCount = 0;
  // Starting at 3 and ending three bins early keeps the window of i - 3 … i + 3 inside the
  // histogram.
  for (std::int32_t i = 3; i < kHistogramBins - 3 && peakCount < kMostPeaks; ++i) {
    if (colMeanHist[i] <= p.minPeakHeight) continue;
    bool exceeded = false, smaller = false;
    for (std::int32_t j = i - 3; j <= i + 3; ++j) {
      exceeded = exceeded || colMeanHist[j] > colMeanHist[i];
      smaller = smaller || colMeanHist[j] < colMeanHist[i];
    }
    // A peak has no higher bin in its window and at least one lower, so a flat stretch is no peak.
    // Two equal bins side by side can both count: in 5 9 9 5 both nines are recorded if they pass
    // the height limit.
    if (!exceeded && smaller) peaks[peakCount++] = i;
  }
  if (peakCount < 2 || peakCount > 4) return;
  // Without a bin of three columns no population is wide enough to count.
  const std::int32_t *start = std::find_if(colMeanHist, colMeanHist + kHistogramBins, [](std::int32_t n) { return n >= 3; });
  if (start == colMeanHist + kHistogramBins) return;
  // f is the first bin that holds at least three columns. The first peak must lie at most two bins
  // above it: with f = 20 a peak at 22 is accepted and one at 23 ends the search.
  const auto f = static_cast<std::int32_t>(start - colMeanHist);
  const std::int32_t first = peaks[0], last = peaks[peakCount - 1];
  if (last - first <= p.minPeakDist || first >= f + 3) return;
  const bool firstSharp = isSharp(colMeanHist, first);
  const bool lastSharp = isSharp(colMeanHist, last);
  // A minus sign marks an outer peak that is not sharp. Peaks start at bin 3, so the sign cannot
  // be lost on a zero. Peaks in between are not judged and stay positive.
  if (!firstSharp) peaks[0] = -first;
  if (!lastSharp) peaks[peakCount - 1] = -last;
  spliceHistogramClass = firstSharp && lastSharp ? 10 : 0;
}

// One walk over the columns fills the histogram and counts the bright columns. The outputs
// describe the columns to analyse, which is the full width unless the crop applies. Width and
// height must be positive, as both are divisors here.
void OrvSbaCapabilityImpl::detectSplice(const OrvImageData &image, std::int32_t &firstColumn,
                                        std::int32_t &columns) {
  using orv_sba_capability_impl::binOf;
  const SbaParams &p = params();
  std::ptrdiff_t line = 0, pixel = 0;
  image.getIncrements(line, pixel);
  const std::ptrdiff_t band = image.getBandIncrement();
  const std::int32_t width = image.width, height = image.height;
  std::fill(colMeanHist, colMeanHist + kHistogramBins, 0);
  const std::int64_t threshold = static_cast<std::int64_t>(p.fpo[0]) + p.fog + 100;
  // The share of 90 % is rounded to the nearest line: of 24 lines, 21.6 + 0.5 gives 22.
  const auto needed = static_cast<std::int32_t>(0.9 * height + 0.5);
  numSplicesCols = 0;
  spliceStartCol = -1;
  for (std::int32_t x = 0; x < width; ++x) {
    std::int64_t sum = 0;
    std::int32_t bright = 0;
    for (std::int32_t y = 0; y < height; ++y) {
      const orvPixel_t *q = image.image + x * pixel + y * line;
      // The histogram uses the mean of the three bands, while the brightness test below looks at
      // the first band alone.
      sum += (static_cast<std::int32_t>(q[0]) + q[band] + q[2 * band]) / 3;
      if (q[0] > threshold) ++bright;
    }
    ++colMeanHist[binOf(static_cast<double>(sum) / height * 0.001)];
    if (bright >= needed) {
      // Remembers the first bright column; the count goes on over later ones even if they are not
      // adjacent.
      if (numSplicesCols == 0) spliceStartCol = static_cast<std::int16_t>(x);
      ++numSplicesCols;
    }
  }
  classifyHistogram();
  splicePctDetected = static_cast<double>(numSplicesCols) / width;
  firstColumn = 0;
  columns = width;
  // The crop is made when there are bright columns, when they take no more than splicePct percent
  // of the width and when at least 36 columns remain. With width 100, splicePct 20 and 10 bright
  // columns, 0.1 is within 0.2 and 90 columns are kept.
  usedCroppedImage = splicePctDetected > 0.0 && splicePctDetected <= p.splicePct * 0.01 &&
                     width - numSplicesCols >= 36;
  if (!usedCroppedImage) return;
  columns = width - numSplicesCols;
  // The bright columns are taken off one edge as a block: off the left if the first one lies in
  // the left half, else off the right. For 10 of 100 columns this keeps 10 … 99 when they start at
  // 0 and 0 … 89 when they start at 90.
  if (spliceStartCol <= width / 2) firstColumn = numSplicesCols;
}

// Combines the minimum stored in the scene with the one just measured, and leaves the result in
// frameMinimum for the Sba calls. A scene without a stored minimum takes the measured one.
OrvErrorPtr OrvSbaCapabilityImpl::updateFrameMinimum(const OrvSceneContextPtr &context) {
  using orv_sba_capability_impl::kPass1;
  const SbaParams &p = params();
  std::int16_t stored[3] = {};
  const Found dmin = readValue(context, "dmin", stored, sizeof stored);
  if (dmin == Found::failed) return sbaError(1, kPass1, "Error in find(OrvContextDmin, ...).", __LINE__);
  if (dmin == Found::absent) {
    std::copy_n(channelStats.minimum, 3, frameMinimum);
    return context->insert("dmin", sizeof frameMinimum, frameMinimum, true);
  }
  bool changed = false;
  for (int c = 0; c < 3; ++c) {
    // A stored value at or below minDmin is not believed: 4095 takes its place, so the measured
    // minimum wins on the next line. With minDmin 100 and measured 300, a stored 80 becomes 300,
    // while a stored 250 stays.
    frameMinimum[c] = stored[c] <= p.minDmin[c] ? 4095 : stored[c];
    frameMinimum[c] = std::min(frameMinimum[c], channelStats.minimum[c]);
    changed = changed || frameMinimum[c] != stored[c];
  }
  // The context is written only when a channel differs from what it already holds.
  return changed ? context->insert("dmin", sizeof frameMinimum, frameMinimum, true) : orvNoError;
}

OrvFosCapability *OrvSbaCapabilityImpl::findFos() {
  OrvOrder *order = scene != nullptr ? scene->getOwningOrder() : nullptr;
  OrvCapabilityPtr found;
  if (order == nullptr || order->findCapability(fosName, found) != orvNoError) return nullptr;
  // The pointer is borrowed: found lets go of its hold on return, so the caller relies on the
  // order keeping the capability. A capability of another class gives null, like a missing one.
  return dynamic_cast<OrvFosCapability *>(found.get());
}

OrvErrorPtr OrvSbaCapabilityImpl::analyzePass1(OrvScenePtr, const OrvImageData &image) {
  using orv_sba_capability_impl::kPass1;
  return orvGuard({kPass1, kOrvSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = contextOf(scene, context, kPass1, __LINE__); error != orvNoError) return error;
    // The scene given by the caller is not used; the pass works on the one set at construction. A
    // null from findFos is passed on, and runPass1 reports it because inOrder is true.
    return runPass1(context, image, findFos(), true);
  });
}

// Measures the image and makes the first balance call. A caller that has no order passes inOrder
// as false and may then leave fos null.
OrvErrorPtr OrvSbaCapabilityImpl::runPass1(const OrvSceneContextPtr &context, const OrvImageData &image,
                                           OrvFosCapability *fos, bool inOrder) {
  using orv_sba_capability_impl::kPass1;
  return orvGuard({kPass1, kOrvSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = setCmdSwitchFromContext(context); error != orvNoError) return error;
    if (image.image == nullptr || image.width <= 0 || image.height <= 0 || image.nBands < 3)
      return sbaError(105, kPass1, "The analysis image needs three bands of samples.", __LINE__);
    std::int32_t firstColumn = 0, columns = 0;
    detectSplice(image, firstColumn, columns);
    if (image.layout != ORV_PIXEL_INTERLEAVED && image.layout != ORV_BAND_INTERLEAVED)
      return sbaError(102, kPass1,
                      "Illegal image layout " + std::to_string(image.layout) +
                          ", must be either ORV_PIXEL_INTERLEAVED (0) or ORV_BAND_INTERLEAVED (2)",
                      __LINE__);
    // sbaImage points into this buffer, so it has to live until createAlgData has returned.
    const std::vector<std::int16_t> samples = compacted(image, firstColumn, columns);
    const auto *base = reinterpret_cast<const std::uint16_t *>(samples.data());
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(image.height);
    // Interleaved samples need one base pointer; separate planes need three, each count samples
    // after the one before, which matches the order that compacted writes.
    const SbaImage sbaImage = image.layout == ORV_PIXEL_INTERLEAVED
                                  ? SbaImage{1, base, nullptr, nullptr}
                                  : SbaImage{0, base, base + count, base + 2 * count};

    std::int32_t orientation = 0;
    const Found turned = readValue(context, "orientation", &orientation, 4);
    if (turned == Found::failed) return sbaError(1, kPass1, "Error in find(OrvContextOrientation,...)", __LINE__);
    // An orientation outside 1 … 3 counts as 0. When the scene has none, the switch keeps the
    // value set at construction.
    if (turned == Found::found)
      switches.bytes[1] = orientation >= 1 && orientation <= 3 ? static_cast<std::int8_t>(orientation) : 0;

    planeBase = planes;
    SbaSampleGrid grid{image.height, columns, kSbaCentredMargin, kSbaCentredMargin, kSbaCentredMargin,
                       kSbaCentredMargin, 24, 36, kSbaCentredMargin, kSbaCentredMargin, 0};
    std::int16_t target[4] = {};
    const SbaAdjust adjust{0, target, 0, nullptr};
    std::int16_t reference[32] = {};
    // The base pointer leads to the planes member, so the sampled frame stays in the object for
    // both Sba calls. The same call fills channelStats, whose minima the next step needs.
    const std::int32_t sampled = createAlgData(&sbaImage, &planeBase, 0, 0, &channelStats, &grid, &adjust, reference,
                                               offsets, 0, 0, params().minDmin);
    if (sampled != 0)
      return sbaError(1, kPass1, "createAlgData failed, return code " + std::to_string(sampled) + "\n", __LINE__);
    // Must come before the Sba call, which is given frameMinimum.
    if (OrvErrorPtr error = updateFrameMinimum(context); error != orvNoError) return error;
    sbaWriteDebugImages(params(), OrvScenePtr(scene), planes, work);
    if (!hasSfsTable) return sbaError(1, kPass1, "Can't get SFS table", __LINE__);
    if (inOrder && fos == nullptr) return sbaError(1, kPass1, "Can't find fos capability", __LINE__);
    // With statistics on, the balance stops after the first call and waits for the order's
    // results. With both switches off there is nothing to wait for, so the whole balance is made
    // now.
    if (params().fosOn != 0 || params().useHistory != 0)
      return callSba(1, nullptr, kPass1, "Sba() first call failed,");
    return singlePass(fos, kPass1);
  });
}

// Runs Sba on the frame's stored planes and minima. Mode 1 is the first call without results, mode
// 2 the second with the order's results, and mode 0 does both in one call. work and exposure are
// members, so what mode 1 leaves in them is there for mode 2.
OrvErrorPtr OrvSbaCapabilityImpl::callSba(std::int32_t mode, const SbaFOSResults *results, const char *function,
                                          const char *failure) {
  const SbaFOSParams fosParams = sbaFosParamsOf(params());
  const auto *sectors = reinterpret_cast<const std::uint8_t *>(sfsTableDpi.table);
  const std::int32_t code = Sba(planes, frameMinimum, switches.bytes, mode, flags, &fosParams, pcode, sectors, 0, 0,
                                results, &work, &exposure);
  if (code != 0)
    return sbaError(1, function, std::string(failure) + " return code " + std::to_string(code) + "\n", __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvSbaCapabilityImpl::singlePass(OrvFosCapability *fos, const char *function) {
  // Mode 0 gets a zeroed results record instead of the null that the first call passes.
  const SbaFOSResults none{};
  if (OrvErrorPtr error = callSba(0, &none, function, "Sba() failed,"); error != orvNoError) return error;
  // Marks the order's statistics as complete with their point taken from the parameter file, as
  // the balance did not use any. Callers without an order pass null.
  if (fos != nullptr) {
    fos->setFpoDerivation(OrvFosCapabilityImpl::fromDpi);
    fos->isAnalysisComplete = true;
  }
  return orvNoError;
}

// Reads the two user settings, checks them and packs them into balanceModes. The order matters:
// defaults come first so that they are checked too, and the fallback without statistics comes
// after the checks, so an invalid value is still reported.
OrvErrorPtr OrvSbaCapabilityImpl::balanceModesFromContext(const OrvSceneContextPtr &context, bool fosValid,
                                                          bool isFastrayPath) {
  using orv_sba_capability_impl::kPass2;
  std::int32_t neutral = 0, colour = 0;
  const Found hasNeutral = readValue(context, "userNeutralBalance", &neutral, 4);
  const Found hasColour = readValue(context, "userColorBalance", &colour, 4);
  if (hasNeutral == Found::failed || hasColour == Found::failed)
    return sbaError(1, kPass2, "Error in find(OrvContextUserNeutralBalance or OrvContextUserColorBalance, ...).",
                    __LINE__);
  // A scene without a setting gets position 1 on the Fastray path, where 1 and 3 are the permitted
  // ones, and 0 elsewhere.
  if (hasNeutral == Found::absent) neutral = isFastrayPath ? 1 : 0;
  if (hasColour == Found::absent) colour = isFastrayPath ? 1 : 0;
  if (neutral < 0 || neutral > 4)
    return sbaError(1, kPass2, "Invalid USER_NEUTRAL_BALANCE_POSITION: " + std::to_string(neutral), __LINE__);
  if (colour < 0 || colour > 4)
    return sbaError(1, kPass2, "Invalid USER_COLOR_BALANCE_POSITION: " + std::to_string(colour), __LINE__);
  if (isFastrayPath && neutral != 1 && neutral != 3)
    return sbaError(1, kPass2, "Invalid USER_NEUTRAL_BALANCE_POSITION for FASTRAY path: " + std::to_string(neutral),
                    __LINE__);
  if (isFastrayPath && colour != 1 && colour != 3)
    return sbaError(1, kPass2, "Invalid USER_COLOR_BALANCE_POSITION for FASTRAY path: " + std::to_string(colour),
                    __LINE__);
  // The third positions balance to the order's statistics: without them,
  // the first position instead, and the scene records the change.
  const std::int32_t first = 1;
  if (!fosValid && colour == 3) {
    colour = first;
    if (OrvErrorPtr error = context->insert("userColorBalance", 4, &first, true); error != orvNoError) return error;
  }
  if (!fosValid && neutral == 3) {
    neutral = first;
    if (OrvErrorPtr error = context->insert("userNeutralBalance", 4, &first, true); error != orvNoError)
      return error;
  }
  // Neutral takes the low four bits and colour the high four; values up to 4 cannot overlap.
  // Neutral 1 and colour 3 give 0x31.
  balanceModes = static_cast<std::uint8_t>(neutral | (colour << 4));
  return orvNoError;
}

void OrvSbaCapabilityImpl::classify(const SbaFOSResults *fosResults) {
  const SbaParams &p = params();
  std::int32_t x[10] = {p.fpo[0], p.fpo[1], p.fpo[2], p.fog, p.fxr, p.blk, p.bxr, p.ll1, p.ll2, p.ll3};
  // With useDMD on and results present, the first three limits follow the order's own minimum
  // density plus dmd instead of the fixed fpo values.
  if (p.useDMD != 0 && fosResults != nullptr)
    for (int c = 0; c < 3; ++c) x[c] = fosResults->fosDmin[c] + p.dmd[c];
  const std::int32_t m = (x[0] + x[1] + x[2]) / 3;
  // b and a are the frame's lowest and highest density measured from the mean of the first three
  // limits.
  const auto b = static_cast<std::int16_t>(exposure.min_den[3] - m);
  const auto a = static_cast<std::int16_t>(exposure.max_den[3] - m);
  // The ratios are in thousandths, and a zero divisor is replaced by the plain value. b = 900 and
  // a = 1800 give q1 = 500, which exceeds a limit of 40 * 10 but not one of 60 * 10.
  const auto q1 = static_cast<std::int16_t>(a == 0 ? b : b * 1000 / a);
  const auto q2 = static_cast<std::int16_t>(b == 0 ? a : a * 1000 / b);
  const std::int32_t left = exposure.lrc - x[0], right = exposure.rrc - x[0];
  std::int16_t type = 0;
  // The tests are tried from 1 to 5 and the first match wins, so a frame that meets both 1 and 5
  // gets 1. Test 5 wants the two sides to be opposed, one above x[3] and the other below x[5].
  if (b > x[3] || (b > 800 && q1 > x[4] * 10))
    type = 1;
  else if (a < x[5] || (a < -200 && q2 > x[6] * 10))
    type = 2;
  else if (exposure.max_den[2] > x[7] && exposure.ave_den[1] - x[1] > x[8])
    type = 3;
  else if (exposure.ave_den[1] > x[9])
    type = 4;
  else if ((left > x[3] && right < x[5]) || (left < x[5] && right > x[3]))
    type = 5;
  // The splice classes fill in only when no density test matched.
  if (type == 0) type = static_cast<std::int16_t>(spliceHistogramClass);
  // This is the share above which detectSplice refuses to crop, so class 15 marks frames whose
  // bright columns were too many to cut off.
  if (type == 0 && p.splicePct * 0.01 < splicePctDetected) type = 15;
  // Both records carry the frame's class, so that the exposure record the
  // facade hands out and the preference record agree.
  exposure.fb_prnt = type;
  preference.fb_prnt = type;
}

OrvErrorPtr OrvSbaCapabilityImpl::analyzePass2(OrvScenePtr, OrvFosCapability *fos, bool isFastrayPath) {
  using orv_sba_capability_impl::kPass2;
  return orvGuard({kPass2, kOrvSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = contextOf(scene, context, kPass2, __LINE__); error != orvNoError) return error;
    return runPass2(context, fos, isFastrayPath);
  });
}

// Finishes the balance from the records the first pass left. It settles the minimum, the Sba call,
// the modes and the shifts in that order, because each step reads what an earlier one wrote.
OrvErrorPtr OrvSbaCapabilityImpl::runPass2(const OrvSceneContextPtr &context, OrvFosCapability *fos,
                                           bool isFastrayPath) {
  using orv_sba_capability_impl::kPass2;
  return orvGuard({kPass2, kOrvSbaCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = setCmdSwitchFromContext(context); error != orvNoError) return error;
    if (!hasSfsTable) return sbaError(1, kPass2, "Can't get SFS table", __LINE__);
    const bool statisticsOn = params().fosOn != 0 || params().useHistory != 0;
    // Null when statistics are off, when there is no capability or when it has no results. The
    // frame is then balanced by itself, and a mode that asks for the order falls back to position
    // 1.
    const SbaFOSResults *results = statisticsOn && fos != nullptr ? fos->getFosResults() : nullptr;
    if (results != nullptr) {
      bool reachesOrder = false;
      for (int c = 0; c < 3; ++c) {
        // A channel at or above the order's minimum takes the order's value; a lower one stays.
        // Frame 300, 280, 260 with order 250, 290, 240 becomes 250, 280, 240. If no channel
        // reaches the order's value nothing can change, so the context is not written.
        reachesOrder = reachesOrder || frameMinimum[c] >= results->fosDmin[c];
        frameMinimum[c] = std::min(frameMinimum[c], results->fosDmin[c]);
      }
      if (reachesOrder)
        if (OrvErrorPtr error = context->insert("dmin", sizeof frameMinimum, frameMinimum, true); error != orvNoError)
          return error;
      if (OrvErrorPtr error = callSba(2, results, kPass2, "Sba() second call failed,"); error != orvNoError)
        return error;
    } else if (OrvErrorPtr error = singlePass(fos, kPass2); error != orvNoError) {
      return error;
    }
    const SbaPrefsRecord prefs = sbaPrefsRecordOf(params(), sfsTableDpi.table);
    if (OrvErrorPtr error = balanceModesFromContext(context, results != nullptr, isFastrayPath); error != orvNoError)
      return error;
    // This reads balanceModes, so the modes must have been settled just before.
    const SbaExposureRecord balanced = atTheRollsColour(exposure, results, balanceModes);
    const std::int32_t code = Preference(&balanced, results, &preference, &prefs, balanceModes);
    if (code != 0)
      return sbaError(1, kPass2, "Preference() failed, return code " + std::to_string(code) + "\n", __LINE__);
    // Runs after Preference has filled its record, because the class is written into that record
    // too.
    classify(results);
    return orvNoError;
  });
}

std::ostream &OrvSbaCapabilityImpl::print(std::ostream &stream) {
  using orv_sba_capability_impl::printTriple;
  // The colour mode prints unshifted, so position 3 appears as 48.
  stream << "  fosName = " << fosName << "\n  numSplicesCols = " << numSplicesCols
         << "\n  spliceStartCol = " << spliceStartCol << "\n  splicePctDetected = " << splicePctDetected
         << "\n  usedCroppedImage = " << usedCroppedImage << "\n  neutralMode = " << (balanceModes & 0x0F)
         << "\n  colorMode = " << (balanceModes & 0xF0) << "\n";
  printTriple(stream, "  shifts = ", preference.shifts, 3);
  // At this dump level every bin gets a line of its own, empty ones too.
  if (orvIsDumpLevel(4)) {
    for (std::int32_t i = 0; i < kHistogramBins; ++i)
      stream << fosName << ".colMeanHist\t" << i << "\t" << colMeanHist[i] << "\n";
  } else {
    // The bins that hold columns, as bin:count pairs.
    stream << fosName << ".colMeanHist ";
    for (std::int32_t i = 0; i < kHistogramBins; ++i)
      if (colMeanHist[i] != 0) stream << i << ":" << colMeanHist[i] << " ";
    stream << "\n";
  }
  stream << fosName << ".peaks = ";
  // A bin is ten density units wide, so times ten gives the density: bin 123 prints as 1230. A
  // negative value is an outer peak that was not sharp.
  for (std::int32_t i = 0; i < peakCount; ++i) stream << peaks[i] * 10 << "\t";
  stream << "\n";
  sbaDpi.print(stream);
  const SbaExposureRecord &e = exposure;
  stream << "SbaExposureRecord:\n";
  printTriple(stream, "  tsxd = ", e.tsxd, 3);
  printTriple(stream, "  prelim_tsxd = ", e.prelim_tsxd, 3);
  printTriple(stream, "  ave_den = ", e.ave_den, 4);
  printTriple(stream, "  min_den = ", e.min_den, 4);
  printTriple(stream, "  max_den = ", e.max_den, 4);
  printTriple(stream, "  unweighted = ", e.unweighted, 2);
  stream << "  ave_hue = " << e.ave_hue << "\n  ave_sat = " << e.ave_sat << "\n";
  printTriple(stream, "  edgeave = ", e.edgeave, 4);
  stream << "  efreq = " << e.efreq << "\n  lrc = " << e.lrc << "\n  lbc = " << e.lbc << "\n  rrc = " << e.rrc
         << "\n  rbc = " << e.rbc << "\n  fb_prnt = " << e.fb_prnt << "\n";
  printTriple(stream, "  framefpo = ", e.framefpo, 3);
  printTriple(stream, "  classification = ", e.classification, 5);
  printTriple(stream, "  modelUsed = ", e.modelUsed, 5);
  stream << "  exposureLevel = " << e.exposureLevel << "\n  green_efreq = " << e.green_efreq
         << "\n  sfsMethod = " << e.sfsMethod << "\n  numpred = " << e.numpred << "\n";
  // numpred sets how many values are read, so it is held to 0 … 150: a negative count prints none
  // and a larger one stops at 150.
  printTriple(stream, "  pred = ", e.pred, std::clamp<std::int32_t>(e.numpred, 0, 150));
  return stream;
}
