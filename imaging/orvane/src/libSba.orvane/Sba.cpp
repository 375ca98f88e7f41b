/*
 * Computes the balance of one frame: it checks the arguments, gathers statistics through
 * SbaAnalyzeFrame, runs the pcode program on them for a density offset, weighs the cells' colours
 * by a sector table and fills the exposure record. Mode 1 stops after the statistics and leaves
 * them in the work record. Mode 2 relies on the texture classes already in that record, so a mode
 * 1 call on the same frame has to come first. Modes 2 and 3 also use the order's statistics, and
 * mode 3 takes its aim from them.
 */
#include <cstdlib>
#include <initializer_list>

#include "SbaAnalyzeFrame.h"
#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaCompleteExposureRecord.h"
#include "SbaEntries.h"
#include "SbaPcodeProgram.h"
#include "SbaSectorTables.h"

namespace sba_routine {

// Work record slots the routine writes itself.
enum WorkSlot : std::int32_t {
  // Unnumbered names count on from the one before, so kSwitch6 is 740 and kFlag1000 is 747; a name
  // inserted here moves those behind it. The frame analysis writes slots up to 734, just below.
  kPcwf = 735, kSwitch1 = 736, kSwitch2, kSwitch3, kSwitch4, kSwitch6, kIxPcwf, kNonFlash, kRecorded1, kRecorded2,
  kModelKind, kFlag800, kFlag1000
};

struct SwitchRule {
  std::int32_t byte, low, high, code;
};

// In the order the bytes are tested.
constexpr SwitchRule kSwitchRules[] = {{1, 0, 7, 6314},   {2, 0, 1, 6315},   {5, 0, 3, 6317},   {3, 0, 3, 6316},
                                       {4, 0, 1, 6318},   {6, 0, 1, 6319},   {7, 0, 1, 6320},   {8, 0, 2, 6321},
                                       {9, 0, 1, 6322},   {10, 0, 3, 6323},  {11, 0, 2, 6324},  {12, 0, 3, 6325},
                                       {13, 0, 1, 6326},  {15, 0, 99, 6328}, {16, 1, 12, 6329}, {17, 1, 31, 6330},
                                       {18, 0, 23, 6331}, {19, 0, 59, 6332}};

// The first broken rule decides the code: with byte 5 at 4 and byte 3 at 9 the result is 6317,
// because byte 5 is tested first. −1 and −2 pass for each listed byte, −3 and −4 for byte 1 alone.
// Bytes 0 and 14 have no rule.
std::int32_t checkSwitches(const std::int8_t *s) {
  for (const SwitchRule &rule : kSwitchRules) {
    const std::int32_t v = s[rule.byte];
    if (v == -1 || v == -2 || (v >= rule.low && v <= rule.high)) continue;
    if (rule.byte == 1 && (v == -3 || v == -4)) continue;
    return rule.code;
  }
  return kSbaOk;
}

// Resets the record but carries over the edge averages, efreq, the four edge colours and fb_prnt,
// so values an earlier step put there survive the reset.
void clearExposure(SbaExposureRecord &x) {
  const SbaExposureRecord kept = x;
  x = SbaExposureRecord{};
  for (int i = 0; i < 4; ++i) x.edgeave[i] = kept.edgeave[i];
  x.efreq = kept.efreq;
  x.lrc = kept.lrc, x.lbc = kept.lbc, x.rrc = kept.rrc, x.rbc = kept.rbc;
  x.fb_prnt = kept.fb_prnt;
}

// Keeps the low 16 bits: 40000 becomes −25536 instead of being held at 32767.
std::int16_t wrap16(std::int32_t v) { return static_cast<std::int16_t>(v); }

// The colour balance of the frame's cells weighed by the sector table.
struct SectorWeighting {
  const std::int16_t *planes;
  const SbaFrameStats &work;
  const std::uint8_t *table;
  std::int32_t mode;
  const SbaFOSResults *fos;
  std::int32_t dN;
  const std::int32_t *aim;
  const std::int8_t *switches;
  const std::int16_t *p;

  // `balance` is GM and ILL relative to the aim; `reference` is an absolute N, GM, ILL point.
  // `method` records the route taken: 203 without a table, 200 in mode 0, otherwise 0 or 100 for
  // the roll's line or point, plus 1 or 2 when a built-in table replaces the caller's.
  std::int32_t balance[2] = {}, reference[3] = {}, method = 0;

  std::int32_t run();
};

std::int32_t SectorWeighting::run() {
  const std::int32_t minSelected = p[kSbaMinSelected], level = p[kSbaReferenceOffset], share = p[kSbaFrameShare];
  const std::int32_t mix = work.shorts[12];
  if (table == nullptr) {
    balance[0] = work.slots[19], balance[1] = work.slots[20];
    reference[0] = aim[3], reference[1] = aim[4], reference[2] = aim[5];
    method = 203;
    return kSbaOk;
  }
  const std::int64_t a = switches[4] < 0 ? 2000 : p[kSbaFlaggedRadius], b = p[kSbaThresholdRadius];
  const std::int64_t a2 = a * a, b2 = b * b;
  std::int32_t gmSlope = 0, illSlope = 0, gmOffset = 0, illOffset = 0, u = 0, t = 0;
  const std::int8_t *weights = reinterpret_cast<const std::int8_t *>(table);
  if (mode == 0) {
    method = 200;
  } else {
    const std::int32_t limit = p[kSbaSlopeLimit];
    // A roll line steeper than the limit on either axis is not followed: the slopes stay 0 and the
    // order's point, taken relative to the aim, becomes a fixed offset.
    if (std::abs(fos->gmSlope) <= limit && std::abs(fos->illSlope) <= limit) {
      gmSlope = fos->gmSlope, illSlope = fos->illSlope, gmOffset = fos->gmOffset, illOffset = fos->illOffset;
      method = 0;
    } else {
      gmOffset = fos->orderFpo[1] - aim[4], illOffset = fos->orderFpo[2] - aim[5];
      method = 100;
    }
    const std::int32_t s2 = switches[2], s3 = switches[3], s4 = switches[4];
    const bool scene = s2 == 0 || (s2 == 1 && s4 == 1);
    if ((s3 == 2 || s3 == 3) && scene) {
      weights = SbaSectorTables::kSecond, method += 2;
    } else if (s3 == 1 && scene) {
      weights = SbaSectorTables::kFirst, method += 1;
    }
    // u and t are the roll's colour at the frame's own density. Slopes count in ten-thousandths: a
    // slope of 500 at level + dN = 200 adds 10 to the offset.
    u = gmSlope * (level + dN) / 10000 + gmOffset;
    t = illSlope * (level + dN) / 10000 + illOffset;
  }
  std::int32_t s1j = 0, s1k = 0, s2j = 0, s2k = 0, count = 0;
  for (std::int32_t i = 0; i < 864; ++i) {
    std::int32_t j = wrap16(planes[4 * 864 + i] - aim[4]), k = wrap16(planes[5 * 864 + i] - aim[5]);
    const std::int32_t d = wrap16(planes[3 * 864 + i] - aim[3]);
    if (mode != 0) {
      // Each cell is measured from the roll's colour at that cell's density d; u and t put the
      // roll's colour back after averaging.
      j -= gmSlope * d / 10000 + gmOffset;
      k -= illSlope * d / 10000 + illOffset;
    }
    // One table step is 16 units and the aim lies at row 24, column 41, so j = 100 gives row 30.
    // Colours beyond the table use its border entries.
    std::int32_t row = j / 16 + 24, column = k / 16 + 41;
    row = row < 0 ? 0 : row > 49 ? 49 : row;
    column = column < 0 ? 0 : column > 82 ? 82 : column;
    const std::int32_t w = weights[row * 83 + column];
    // This sum over all cells is used only when fewer than minSelected cells get selected, and in
    // that case the condition has held for all 864; otherwise its partial value is ignored.
    if (count < minSelected) s1j += w * j, s1k += w * k;
    const std::int64_t r2 = static_cast<std::int64_t>(j) * j + static_cast<std::int64_t>(k) * k;
    // Selects textured cells (class 1) within radius a, and cells denser than slot 18 within
    // radius b. Squared radii avoid a root, and 64 bits hold the squares.
    if ((work.bytes[kSbaClassMapByte + i] == 1 && r2 < a2) || (d > work.slots[18] && r2 < b2)) {
      s2j += w * j, s2k += w * k;
      ++count;
    }
  }
  // A pcode that asks for no selected sample leaves nothing to divide by
  // when none is selected.
  if (count == 0 && minSelected <= 0) return kSbaBadArgument;
  std::int32_t r, s;
  if (count < minSelected) {
    // Weights count in hundredths, hence the 100. The divisor is the number of cells and not the
    // sum of weights, so low weights pull the result towards u and t.
    r = SbaAxes::roundedDivide(s1j, 864 * 100) + u, s = SbaAxes::roundedDivide(s1k, 864 * 100) + t;
  } else {
    r = SbaAxes::roundedDivide(s2j, count * 100) + u, s = SbaAxes::roundedDivide(s2k, count * 100) + t;
  }
  if (mode == 0) {
    balance[0] = r, balance[1] = s;
    reference[0] = aim[3], reference[1] = aim[4], reference[2] = aim[5];
    return kSbaOk;
  }
  const std::int32_t gf = SbaAxes::gm(fos->fosDmin[0], fos->fosDmin[1], fos->fosDmin[2]) - aim[4];
  const std::int32_t lf = SbaAxes::ill(fos->fosDmin[0], fos->fosDmin[2]) - aim[5];
  // `mix` is in thousandths and `share` in percent. With mix 250 and share 60, the weighed colour
  // counts 75 %, the frame's slots 19 and 20 count 15 %, and the colour of fosDmin 10 %.
  balance[0] = SbaAxes::roundedDivide((1000 - mix) * r, 1000) +
               SbaAxes::roundedDivide(work.slots[19] * share * mix, 100000) +
               SbaAxes::roundedDivide((100 - share) * mix * gf, 100000);
  balance[1] = SbaAxes::roundedDivide((1000 - mix) * s, 1000) +
               SbaAxes::roundedDivide(work.slots[20] * share * mix, 100000) +
               SbaAxes::roundedDivide((100 - share) * mix * lf, 100000);
  reference[0] = level + dN, reference[1] = aim[4] + u, reference[2] = aim[5] + t;
  return kSbaOk;
}

// Dividing the aim's N by the root of 3 gives the level of a neutral channel: 1732 becomes 1000. a
// and b are the highest and lowest density measured from it; a zero is replaced by 1 because each
// serves as a divisor. The test for 1 comes first and wins when both would hold.
std::int16_t classification(std::int32_t aimN, const SbaExposureRecord &x, const SbaFOSParams &prm) {
  const std::int32_t m = SbaAxes::roundedDivide(aimN * 100000, 173205);
  std::int32_t a = wrap16(x.max_den[3] - m), b = wrap16(x.min_den[3] - m);
  if (a == 0) a = 1;
  if (b == 0) b = 1;
  if (b > prm.fog || (b > 800 && b * 1000 / a > prm.fxr * 10)) return 1;
  if (a < prm.blk || (a < -200 && a * 1000 / b > prm.bxr * 10)) return 2;
  return 0;
}

}  // namespace sba_routine

using namespace sba_routine;

extern "C" std::int32_t IMA_CDECL Sba(const std::int16_t *planes, const std::int16_t *frameMinimum,
                                      const std::int8_t *switches, std::int32_t modeWord, std::int32_t flags,
                                      const SbaFOSParams *params, SbaPcode *pcode, const std::uint8_t *sectorTable,
                                      std::int32_t, std::int32_t, const SbaFOSResults *fosResults,
                                      SbaFrameStats *work, SbaExposureRecord *exposure) {
  if (switches == nullptr) return kSbaNoSwitches;
  if (pcode == nullptr) return kSbaNoPcode;
  if (params == nullptr) return kSbaBadArgument;
  const std::int16_t *p = pcode->params.value;
  for (std::int32_t value : {params->pcwf, params->ix_pcwf})
    if (value < p[kSbaPcwfLow] || value > p[kSbaPcwfHigh]) return kSbaPcwfOutOfRange;
  // Error returns after this point leave the record cleared except for what clearExposure keeps;
  // those above leave it untouched.
  if (exposure != nullptr) clearExposure(*exposure);
  const std::int32_t mode = static_cast<std::int16_t>(modeWord);
  // Mode 1 ends before anything is written to the exposure, so it alone can do without one.
  if (mode != 1 && exposure == nullptr) return kSbaBadArgument;
  if (mode < 0 || mode > 3) return kSbaBadArgument;
  if (mode != 2 && (planes == nullptr || frameMinimum == nullptr)) return kSbaBadArgument;
  const std::int32_t switchCode = checkSwitches(switches);
  if (switchCode != kSbaOk) return switchCode;
  if (work == nullptr) return kSbaNoWorkRecord;
  if (planes == nullptr) return kSbaNoPlanes;
  if ((mode == 2 || mode == 3) && fosResults == nullptr) return kSbaNoOrderStatistics;
  if ((flags & 0x1800) == 0x1800) return kSbaBadArgument;
  work->slots[kFlag800] = (flags & 0x800) != 0 ? 1 : 0;
  work->slots[kFlag1000] = (flags & 0x1000) != 0 ? 1 : 0;

  // Entries 0 to 2 are the R, G, B channels and 3 to 5 are N, GM, ILL, in the order of the six
  // planes. Mode 3 starts from the axes and derives the channels; the other modes go the opposite
  // way.
  std::int32_t aim[6] = {params->fpo[0], params->fpo[1], params->fpo[2], 0, 0, 0};
  if (mode == 3) {
    for (int i = 0; i < 3; ++i) aim[3 + i] = fosResults->orderFpo[i];
    SbaAxes::channels(aim[3], aim[4], aim[5], aim);
  } else {
    aim[3] = SbaAxes::n(aim[0], aim[1], aim[2]), aim[4] = SbaAxes::gm(aim[0], aim[1], aim[2]);
    aim[5] = SbaAxes::ill(aim[0], aim[2]);
  }

  // 0x38 asks for N, GM and ILL of set 0, and 0x3F for the six channels of set 14, which also
  // makes the analysis build the texture classes.
  static const SbaStatsRequest kFirstCall = {{0x38, 0, 0, 0, 0, 0, 0, 0x3F}};
  const std::int32_t s1 = switches[1], s2 = switches[2], s3 = switches[3], s4 = switches[4];
  const SbaStatsRequest *request;
  std::int32_t kind;
  // `kind` is also the selector by which the analysis finds its hue limits, and it rejects values
  // other than 1, 2, 4 and 8, so request and kind must be changed together.
  if (mode == 1) {
    request = &kFirstCall, kind = 1;
  } else if (s1 <= -1 && s1 >= -4) {
    request = &pcode->request[0], kind = 1;
  } else if (s2 == -1 || s2 == -2) {
    request = &pcode->request[1], kind = 2;
  } else if (s3 != 0 && s4 != 1 && s2 == 1) {
    request = &pcode->request[4], kind = 4;
  } else {
    request = &pcode->request[3], kind = 8;
  }
  work->slots[kModelKind] = kind;

  if (mode == 1) {
    for (int c = 0; c < 3; ++c) work->shorts[c] = frameMinimum[c];
    return SbaAnalyzeFrame(planes, aim, s1, s4, mode, kind, request, &pcode->params, nullptr, work);
  }
  const std::int32_t analysed =
      SbaAnalyzeFrame(planes, aim, s1, s4, mode, kind, request, &pcode->params, mode == 0 ? nullptr : fosResults, work);
  if (analysed != kSbaOk) return analysed;

  const std::int32_t mean[5] = {work->slots[15], work->slots[16], work->slots[17], work->slots[19], work->slots[20]};
  work->slots[kPcwf] = params->pcwf * 10;
  work->slots[kIxPcwf] = params->ix_pcwf * 10;
  work->slots[kNonFlash] = params->nonFlashAdj * 10;
  work->slots[kRecorded1] = p[kSbaRecorded1];
  work->slots[kRecorded2] = p[kSbaRecorded2];
  // Negative settings are folded into one: −4 in byte 1 is recorded as −1.
  work->slots[kSwitch1] = s1 <= -1 && s1 >= -4 ? -1 : s1;
  work->slots[kSwitch2] = s2 == -1 || s2 == -2 ? -1 : s2;
  work->slots[kSwitch3] = s3 == -1 || s3 == -2 ? -1 : s3;
  work->slots[kSwitch4] = s4 == -1 || s4 == -2 ? -1 : s4;
  work->slots[kSwitch6] = switches[6] == 1 ? 1 : 0;

  // A pcode whose programs need zone statistics gives no outputs here.
  if (pcode->program.itemCount != 0) return kSbaProgramFailed;
  std::int32_t outputs[kSbaMostPcodeOutputs] = {}, outputCount = 0;
  if (SbaRunPcodeProgram(nullptr, pcode, kSbaFeatureCount, work->slots + kSbaFirstFeatureSlot, 0, nullptr, outputs, 0,
                         &outputCount) != kSbaOk ||
      outputCount < kSbaFewestPcodeOutputs || outputCount > kSbaMostPcodeOutputs)
    return kSbaProgramFailed;
  // Output 22 is the density offset from the aim, so the smallest accepted output count has to be
  // at least 23 for this to be a value the program produced.
  const std::int32_t dN = outputs[22];

  // Flag 0x2000 drops the table, which sends run() down its unweighted route.
  SectorWeighting weighting{planes, *work, (flags & 0x2000) != 0 ? nullptr : sectorTable,
                            mode, fosResults, dN, aim, switches, p};
  const std::int32_t weighed = weighting.run();
  if (weighed != kSbaOk) return weighed;
  SbaExposureRecord &x = *exposure;
  x.sfsMethod = static_cast<std::int16_t>(weighting.method);
  // The mean is relative to the aim, so the aim is added before the reference is subtracted. In
  // mode 0 or without a table the reference equals the aim and the mean itself remains, cut to 16
  // bits.
  x.unweighted[0] = wrap16(mean[3] + aim[4] - weighting.reference[1]);
  x.unweighted[1] = wrap16(mean[4] + aim[5] - weighting.reference[2]);
  std::int32_t rebuilt[3];
  SbaAxes::channels(weighting.reference[0], weighting.reference[1], weighting.reference[2], rebuilt);
  x.ave_hue = static_cast<std::int16_t>(SbaAxes::hueInteger(mean[0] + aim[0] - rebuilt[0], mean[1] + aim[1] - rebuilt[1],
                                                            mean[2] + aim[2] - rebuilt[2]));
  // Two squares of 16-bit values overflow 32 bits only for −32768 twice.
  const auto squares = static_cast<std::int32_t>(static_cast<std::uint32_t>(x.unweighted[0] * x.unweighted[0]) +
                                                 static_cast<std::uint32_t>(x.unweighted[1] * x.unweighted[1]));
  if (squares < 0) return -1;
  x.ave_sat = static_cast<std::int16_t>(SbaAxes::newtonRoot(squares));
  const std::int16_t tsxd[3] = {wrap16(aim[3] + dN), wrap16(aim[4] + weighting.balance[0]),
                                wrap16(aim[5] + weighting.balance[1])};
  for (int i = 0; i < 3; ++i) x.tsxd[i] = x.prelim_tsxd[i] = tsxd[i];
  // Shorts 7 to 10 are edge-strip means of R and B relative to the aim; adding the channel aims
  // makes them absolute again.
  x.lrc = wrap16(work->shorts[7] + aim[0]);
  x.rrc = wrap16(work->shorts[9] + aim[0]);
  x.lbc = wrap16(work->shorts[8] + aim[2]);
  x.rbc = wrap16(work->shorts[10] + aim[2]);
  const std::int32_t fosN =
      mode != 0 ? SbaAxes::n(fosResults->fosDmin[0], fosResults->fosDmin[1], fosResults->fosDmin[2]) : outputCount;
  SbaCompleteExposureRecord(outputCount, outputs, weighting.reference, aim, work, &pcode->params, fosN, exposure);
  // Reads max_den and min_den, which clearExposure zeroed and this routine does not fill itself,
  // so it has to follow SbaCompleteExposureRecord.
  x.fb_prnt = classification(aim[3], x, *params);
  return kSbaOk;
}
