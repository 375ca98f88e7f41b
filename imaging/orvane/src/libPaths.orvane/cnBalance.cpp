/*
 * Works out the red, green and blue shifts that balance a color negative scene, and can apply them
 * to the image. Scenes are analyzed per order: a first SBA pass on each, one FOS analysis over the
 * order, then a second SBA pass. With the scanner table in use this is done again on the mapped
 * image, and the two sets of shifts are combined. The balance then passes through flesh and color
 * adjustment. The stages share the shifts and dmin held in each context, and dmin is also kept in
 * the scene context, so their order matters.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include "OrvColorAdjustCapability.h"
#include "OrvFilmLutCapability.h"
#include "OrvFleshCapability.h"
#include "OrvFosCapability.h"
#include "OrvPanDetectCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSCPLutDPI.h"
#include "OrvSbaCapability.h"
#include "balanceMethods.h"
#include "cnMethods.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"
#include "pathFindCapability.h"
#include "pathThreeBandTable.h"

namespace cn_balance {

const char *const kCnBalanceFile = "orvane/src/libPaths.orvane/cnMethods";
// The code value at which a balanced grey lands.
constexpr std::int32_t kAim = 1550;

// The rounded quotient: half the divisor away from zero, then truncation.
std::int64_t rdiv(std::int64_t x, std::int64_t divisor) {
  // With a divisor of 2, 7 becomes 8 / 2 = 4 and -7 becomes -8 / 2 = -4, where plain truncation
  // would give 3 and -3. The divisor has to be positive.
  const std::int64_t half = divisor / 2;
  return (x >= 0 ? x + half : x - half) / divisor;
}

// A color point as one neutral value, n, and two color differences, gm and ill. Equal red, green
// and blue give zero for both differences.
struct Axes {
  std::int16_t n, gm, ill;
};

// The weights 1 1 1, -1 2 -1 and -1 0 1 are divided by about 1.73205, 2.44949 and 1.41421, which
// gives each axis length one. That is why fromAxes can go back with the same divisors. For
// example, 100, 200, 300 gives n = 600 / 1.73205, rounded to 346, gm = 0 and ill = 200 / 1.41421,
// rounded to 141.
Axes toAxes(const std::int16_t rgb[3]) {
  const std::int64_t r = rgb[0], g = rgb[1], b = rgb[2];
  return {static_cast<std::int16_t>(rdiv((r + g + b) * 100000, 173205)),
          static_cast<std::int16_t>(rdiv((2 * g - r - b) * 100000, 244949)),
          static_cast<std::int16_t>(rdiv((b - r) * 100000, 141421))};
}

// Inverse of toAxes up to rounding: 346, 0, 141 returns to 100, 200, 300, but the point 1, 0, 0
// becomes n = 1, gm = 0, ill = -1 and comes back as 2, 1, 0.
void fromAxes(const Axes &axes, std::int16_t rgb[3]) {
  const std::int64_t n = rdiv(axes.n * std::int64_t{100000}, 173205);
  const std::int64_t i = rdiv(axes.ill * std::int64_t{100000}, 141421);
  const std::int64_t g1 = rdiv(axes.gm * std::int64_t{100000}, 244949);
  // Rounded separately rather than doubling g1. With gm = 1, g1 is 0 while g2 is 1; doubling would
  // lose the green step.
  const std::int64_t g2 = rdiv(axes.gm * std::int64_t{200000}, 244949);
  rgb[0] = static_cast<std::int16_t>(n - i - g1);
  rgb[1] = static_cast<std::int16_t>(n + g2);
  rgb[2] = static_cast<std::int16_t>(n + i - g1);
}

// The scanner table's bins, bands and entries; 105 without a table.
OrvErrorPtr scpTable(OrvSCPLutCapability &scp, std::int32_t &bins, const std::int16_t *&table, const PathSite &site) {
  std::int32_t bands = 0;
  if (OrvErrorPtr status = scp.getLuts(bins, bands, table); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  // Three bands are needed because callers look up one per color. The bin count is passed on with
  // the table as the limit for those lookups.
  if (bands < 3 || bins < 1)
    return OrvError::create(1, site.function, "SCP LUT is not 3 bands by 4096 bins", site.file, site.line);
  return orvNoError;
}

}  // namespace cn_balance

// Takes the neutral part of the balance from one source and the color part from another. Source 0
// is the point given by a, source 1 is that point mapped through the scanner table, and source 2
// is the point given by b. Returns false, with shifts untouched, for a choice outside 0 to 2 or a
// choice of 1 without a table.
bool ColorNegativePath::combineShifts(const std::int16_t a[3], const std::int16_t b[3], const std::int16_t *scpLut,
                                      std::int32_t bins, std::int16_t ntdChoice, std::int16_t ctdChoice,
                                      std::int16_t shifts[3]) {
  namespace here = cn_balance;
  const auto valid = [](std::int16_t choice) { return choice >= 0 && choice <= 2; };
  if (!valid(ntdChoice) || !valid(ctdChoice)) return false;
  if ((ntdChoice == 1 || ctdChoice == 1) && scpLut == nullptr) return false;
  std::int16_t sources[3][3];
  for (int c = 0; c < 3; ++c) {
    sources[0][c] = static_cast<std::int16_t>(here::kAim - a[c]);
    sources[2][c] = static_cast<std::int16_t>(here::kAim - b[c]);
    // The zero filled in without a table is never used, since choice 1 was refused above in that
    // case.
    sources[1][c] = scpLut != nullptr ? pathThroughTable(scpLut, bins, c, sources[0][c]) : 0;
  }
  // Equal choices of 0 thus return a exactly, and equal choices of 2 return b.
  if (ntdChoice == ctdChoice) {
    // Taken whole: the axes would move a point by a code value.
    for (int c = 0; c < 3; ++c) shifts[c] = static_cast<std::int16_t>(here::kAim - sources[ntdChoice][c]);
    return true;
  }
  const here::Axes neutral = here::toAxes(sources[ntdChoice]);
  const here::Axes colour = here::toAxes(sources[ctdChoice]);
  std::int16_t point[3];
  // With a = 100, 100, 100, b = 50, 0, -50 and choices 0 and 2, the neutral comes from 1450, 1450,
  // 1450 (n = 2511) and the color from 1500, 1550, 1600 (gm = 0, ill = 71). The point is 1400,
  // 1450, 1500 and the shifts are 150, 100, 50: the level of a with the color differences of b.
  here::fromAxes({neutral.n, colour.gm, colour.ill}, point);
  for (int c = 0; c < 3; ++c) shifts[c] = static_cast<std::int16_t>(here::kAim - point[c]);
  return true;
}

void ColorNegativePath::analyzePreBalance(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                          CnBalance *balance) {
  namespace here = cn_balance;
  const char *const function = "analyzePreBalance";
  if (!scene || image == nullptr || balance == nullptr) {
    error = OrvError::create(105, function, "Parameter scene, image or balance is null.", here::kCnBalanceFile, 91);
    return;
  }
  OrvErrorPtr restored;
  // Comes first because analyzeScpLutBalance can store a mapped dmin in the scene context. A
  // repeated analysis that started from it would map it a second time. This happens even when no
  // film table is used.
  restoreOriginalDmin(restored, scene);
  if (restored != orvNoError) {
    error = OrvError::create(8, "analyzeBalance", "Can not restore original context dmin.", here::kCnBalanceFile, 97);
    return;
  }
  error = orvNoError;
  if (!balance->useFilmLut) return;
  DroskSmartPtr<OrvFilmLutCapability> film;
  if ((error = pathFindCapability(*scene, "filmLut", "FilmLut", {function, here::kCnBalanceFile, 103}, film)) !=
      orvNoError)
    return;
  if (film->isAnalysisEnabled)
    error = orvPropagateError(film->apply(*image), function, here::kCnBalanceFile, 107);
}

// Prepares the second round of balancing by mapping the analysis image, and if asked the dmin,
// through the scanner table. It reads FOS results, so the first round of analyzeBalanceOrder has
// to come before it.
void ColorNegativePath::analyzeScpLutBalance(OrvErrorPtr &error, DroskSmartPtr<OrvOrder> order, CnContext *ctx) {
  namespace here = cn_balance;
  const char *const function = "ColorNegativePath::analyzeScpLutBalance";
  const char *const file = here::kCnBalanceFile;
  if (!order || ctx == nullptr || !ctx->scene) {
    error = OrvError::create(105, function, "Parameter order or context is null.", file, 115);
    return;
  }
  OrvScene &scene = *ctx->scene;
  DroskSmartPtr<OrvSCPLutCapability> scp;
  DroskSmartPtr<OrvSbaCapability> sba;
  DroskSmartPtr<OrvFosCapability> fos;
  if ((error = pathFindCapability(scene, "scpLut", "SCPLut", {function, file, 121}, scp)) != orvNoError) return;
  if ((error = pathFindCapability(scene, "sba", "Sba", {function, file, 122}, sba)) != orvNoError) return;
  if ((error = pathFindCapability(*order, "fos", "Fos", {function, file, 123}, fos)) != orvNoError) return;
  const SbaFOSResults *results = fos->getFosResults();
  const bool valid = results != nullptr && fos->isFosResultsValid();
  // The scanner table depends on both SBA and FOS, so having it enabled without either is reported
  // as an error. With the table itself disabled, the method succeeds and changes nothing.
  if (!sba->isAnalysisEnabled && scp->isAnalysisEnabled) {
    error = OrvError::create(1, function, "SBA disabled with SCPLut enabled", file, 127);
    return;
  }
  if (!fos->isFosOn() && scp->isAnalysisEnabled) {
    error = OrvError::create(1, function, "FOS disabled with SCPLut enabled", file, 131);
    return;
  }
  if (!scp->isAnalysisEnabled) return;
  // The shifts of the first round no longer fit once the image is mapped. setShifts fetches them
  // again from the first SBA capability when it combines the rounds.
  for (std::int16_t &shift : ctx->balance.shifts) shift = 0;
  // Gives analyze zero slopes, offsets and dmin when FOS has no valid results, together with valid
  // = false. It must stay in scope as long as the reference below.
  const SbaFOSResults none{};
  const SbaFOSResults &fosResults = valid ? *results : none;
  if (OrvErrorPtr status = scp->analyze(ctx->scene, fosResults.gmSlope, fosResults.gmOffset, fosResults.illSlope,
                                        fosResults.illOffset, fosResults.fosDmin[0], fosResults.fosDmin[1],
                                        fosResults.fosDmin[2], valid);
      status != orvNoError) {
    error = orvPropagateError(status, function, file, 141);
    return;
  }
  OrvSCPLutDPI parameters;
  if (OrvErrorPtr status = scp->getParameters(parameters); status != orvNoError) {
    error = orvPropagateError(status, function, file, 146);
    return;
  }
  if (parameters.m_modifyDmin) {
    std::int32_t bins = 0;
    const std::int16_t *table = nullptr;
    if ((error = here::scpTable(*scp, bins, table, {function, file, 152})) != orvNoError) return;
    // Each color goes through its own band of the table.
    for (int c = 0; c < 3; ++c) ctx->dmin[c] = pathThroughTable(table, bins, c, ctx->dmin[c]);
    OrvSceneContextPtr context;
    if (scene.getSceneContext(context) != orvNoError || !context) {
      error = OrvError::create(1, function, "Can't get scene context.", file, 156);
      return;
    }
    // analyzeBalanceOrder reloads dmin from the scene context after its second pass, so changing
    // ctx->dmin alone would be undone there.
    if ((error = context->insert("dmin", sizeof ctx->dmin, ctx->dmin, true)) != orvNoError) return;
  }
  // Changes the analysis image in place, so a later SBA pass on this context sees the mapped
  // image.
  error = orvPropagateError(scp->apply(ctx->analysisImage), function, file, 161);
}

// Feeds the shifts of both SBA rounds to combineShifts, the first as a and the second as b, using
// the choices in the scanner table's parameters. The result replaces what shifts held.
void ColorNegativePath::setShifts(OrvErrorPtr &error, OrvSbaCapability *firstSba, OrvSbaCapability *secondSba,
                                  OrvSCPLutCapability *scpLut, std::int16_t shifts[3]) {
  namespace here = cn_balance;
  const char *const function = "ColorNegativePath::setShifts";
  const char *const file = here::kCnBalanceFile;
  if (firstSba == nullptr || secondSba == nullptr || scpLut == nullptr || shifts == nullptr) {
    error = OrvError::create(105, function, "Parameter capability or shifts is null.", file, 170);
    return;
  }
  OrvSCPLutDPI parameters;
  if (OrvErrorPtr status = scpLut->getParameters(parameters); status != orvNoError) {
    error = orvPropagateError(status, function, file, 175);
    return;
  }
  std::int16_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  if (OrvErrorPtr status = firstSba->getShifts(a); status != orvNoError) {
    error = orvPropagateError(status, function, file, 180);
    return;
  }
  if (OrvErrorPtr status = secondSba->getShifts(b); status != orvNoError) {
    error = orvPropagateError(status, function, file, 184);
    return;
  }
  std::int32_t bins = 0;
  const std::int16_t *table = nullptr;
  // The table is fetched only if a choice refers to it, so a table that can't be read does no harm
  // to the other combinations.
  const bool tableWanted = parameters.m_ntdChoice == 1 || parameters.m_ctdChoice == 1;
  if (tableWanted && (error = here::scpTable(*scpLut, bins, table, {function, file, 190})) != orvNoError) return;
  if (!combineShifts(a, b, table, bins, parameters.m_ntdChoice, parameters.m_ctdChoice, shifts)) {
    error = OrvError::create(1, function, "Invalid ntd/ctd choice.", file, 192);
    return;
  }
  error = orvNoError;
}

// Call it first with afterScpLut false and, once analyzeScpLutBalance has mapped the images, again
// with it true. The flag selects separate SBA and FOS capabilities, which leaves the first round's
// results available for combining. Contexts without a scene or with SBA disabled are skipped. An
// error stops the loop, so earlier contexts may already be updated.
void ColorNegativePath::analyzeBalanceOrder(OrvErrorPtr &error, DroskSmartPtr<OrvOrder> order,
                                            std::vector<CnContext> *contexts, bool afterScpLut, bool pass2Switch) {
  namespace here = cn_balance;
  const char *const function = "ColorNegativePath::analyzeBalanceOrder";
  const char *const file = here::kCnBalanceFile;
  if (!order || contexts == nullptr) {
    error = OrvError::create(105, function, "Parameter order or contexts is null.", file, 203);
    return;
  }
  const char *const sbaKey = afterScpLut ? "afterSCPLutSba" : "sba";
  const char *const fosKey = afterScpLut ? "afterSCPLutFos" : "fos";
  for (CnContext &ctx : *contexts) {
    DroskSmartPtr<OrvSbaCapability> sba;
    if (!ctx.scene) continue;
    if ((error = pathFindCapability(*ctx.scene, sbaKey, "Sba", {function, file, 211}, sba)) != orvNoError) return;
    if (!sba->isAnalysisEnabled) continue;
    if (OrvErrorPtr status = sba->analyzePass1(ctx.scene, ctx.analysisImage); status != orvNoError) {
      error = orvPropagateError(status, function, file, 214);
      return;
    }
  }
  // FOS works on the order as a whole, so the first pass must be complete for every scene before
  // it, and the second pass, which takes its results, needs a loop of its own.
  DroskSmartPtr<OrvFosCapability> fos;
  if ((error = pathFindCapability(*order, fosKey, "Fos", {function, file, 219}, fos)) != orvNoError) return;
  if (OrvErrorPtr status = fos->analyze(order); status != orvNoError) {
    error = orvPropagateError(status, function, file, 221);
    return;
  }
  for (CnContext &ctx : *contexts) {
    DroskSmartPtr<OrvSbaCapability> sba;
    if (!ctx.scene) continue;
    if ((error = pathFindCapability(*ctx.scene, sbaKey, "Sba", {function, file, 227}, sba)) != orvNoError) return;
    if (!sba->isAnalysisEnabled) continue;
    if (OrvErrorPtr status = sba->analyzePass2(ctx.scene, fos.get(), pass2Switch); status != orvNoError) {
      error = orvPropagateError(status, function, file, 230);
      return;
    }
    OrvSceneContextPtr context;
    if (OrvErrorPtr status = ctx.scene->getSceneContext(context); status != orvNoError || !context) {
      error = status != orvNoError ? orvPropagateError(status, function, file, 235)
                                   : OrvError::create(1, function, "Can't get scene context.", file, 235);
      return;
    }
    std::int16_t dmin[3] = {0, 0, 0};
    void *buffer = dmin;
    if (OrvErrorPtr status = context->find("dmin", &buffer, sizeof dmin, true); status != orvNoError) {
      error = orvPropagateError(status, function, file, 242);
      return;
    }
    // A null buffer after a successful find means there is no stored dmin, and zeros are used.
    for (int c = 0; c < 3; ++c) ctx.dmin[c] = buffer != nullptr ? dmin[c] : 0;
    if (afterScpLut) {
      DroskSmartPtr<OrvSbaCapability> first;
      DroskSmartPtr<OrvSCPLutCapability> scp;
      if ((error = pathFindCapability(*ctx.scene, "sba", "Sba", {function, file, 249}, first)) != orvNoError) return;
      if ((error = pathFindCapability(*ctx.scene, "scpLut", "SCPLut", {function, file, 250}, scp)) != orvNoError)
        return;
      OrvErrorPtr combined;
      setShifts(combined, first.get(), sba.get(), scp.get(), ctx.balance.shifts);
      if (combined != orvNoError) {
        error = orvPropagateError(combined, function, file, 255);
        return;
      }
    } else {
      std::int16_t shifts[3] = {0, 0, 0};
      if (OrvErrorPtr status = sba->getShifts(shifts); status != orvNoError) {
        error = orvPropagateError(status, function, file, 261);
        return;
      }
      // Added to the shifts already present, unlike the combined ones above, which replace them. A
      // shift of 10 with 5 from SBA becomes 15, and running this round again without a reset would
      // make it 20.
      for (int c = 0; c < 3; ++c) ctx.balance.shifts[c] = static_cast<std::int16_t>(ctx.balance.shifts[c] + shifts[c]);
    }
  }
  error = orvNoError;
}

// Refines the shifts from analyzeBalanceOrder, so it has to follow it. Each stage starts from the
// shifts the one before it left, and the image is shifted last, so the detectors see it unshifted
// and get the shifts as numbers.
void ColorNegativePath::analyzePostBalance(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnBalance *balance,
                                           OrvImageData *image, std::int32_t sourceType) {
  namespace here = cn_balance;
  const char *const function = "ColorNegativePath::analyzePostBalance";
  const char *const file = here::kCnBalanceFile;
  if (!scene || balance == nullptr || image == nullptr) {
    error = OrvError::create(105, function, "Parameter scene, balance or image is null.", file, 275);
    return;
  }
  const auto failed = [&](const OrvErrorPtr &status, std::int32_t line) {
    error = orvPropagateError(status, function, file, line);
    return status != orvNoError;
  };
  DroskSmartPtr<OrvSbaCapability> sba;
  if ((error = pathFindCapability(*scene, "sba", "Sba", {function, file, 282}, sba)) != orvNoError) return;
  if (failed(sba->getExposureLevel(balance->exposureLevel), 283)) return;
  if (failed(sba->isNormalExposure(balance->sbaFlag), 284)) return;
  SbaExposureRecord record{};
  // The exposure record is optional: if it can't be read, sbaExposureValue keeps its old value and
  // the analysis goes on.
  if (sba->getSbaExposureRecord(&record) == orvNoError) balance->sbaExposureValue = record.green_efreq;

  // Cleared first, so that skipping the detection can't leave the answer from another run.
  balance->panDetected = false;
  if (balance->usePan && sourceType == 1) {
    DroskSmartPtr<OrvPanDetectCapability> pan;
    if ((error = pathFindCapability(*scene, "pan", "PanDetect", {function, file, 291}, pan)) != orvNoError) return;
    // Detection also needs SBA to have reported a normal exposure.
    if (pan->isAnalysisEnabled && balance->sbaFlag) {
      OrvErrorPtr status;
      pan->analyze(status, scene, *image);
      if (failed(status, 295)) return;
      pan->isPanoramic(status, balance->panDetected);
      if (failed(status, 297)) return;
    }
  }
  if (balance->useFlesh) {
    DroskSmartPtr<OrvFleshCapability> flesh;
    if ((error = pathFindCapability(*scene, "flesh", "Flesh", {function, file, 302}, flesh)) != orvNoError) return;
    if (flesh->isAnalysisEnabled) {
      if (failed(flesh->analyze(scene, image, image, balance->shifts, balance->exposureLevel, true,
                                balance->fleshOption),
                 306))
        return;
      std::int16_t fleshShifts[3] = {0, 0, 0};
      if (failed(flesh->getShifts(fleshShifts), 310)) return;
      // Flesh shifts are corrections on top of the current balance: 20 with a correction of -3
      // becomes 17.
      for (int c = 0; c < 3; ++c)
        balance->shifts[c] = static_cast<std::int16_t>(balance->shifts[c] + fleshShifts[c]);
      double value = 0.0;
      if (failed(flesh->getMaxProb(value), 314)) return;
      balance->fleshValue = static_cast<float>(value);
      balance->fleshShift = fleshShifts[0];
    }
  }
  DroskSmartPtr<OrvColorAdjustCapability> color;
  if ((error = pathFindCapability(*scene, "color", "ColorAdjust", {function, file, 320}, color)) != orvNoError) return;
  if (color->isAnalysisEnabled) {
    if (failed(color->setInputValues(balance->shifts[0], balance->shifts[1], balance->shifts[2]), 322)) return;
    if (failed(color->analyze(scene), 323)) return;
    // These come back as complete shifts, since color adjustment was given the current ones, so
    // they overwrite instead of being added.
    if (failed(color->getColorShifts(balance->shifts[0], balance->shifts[1], balance->shifts[2]), 324)) return;
  }
  if (balance->applyShiftLuts) {
    short *red = nullptr, *green = nullptr, *blue = nullptr;
    if (pathCommonClipLut().getShiftedLuts(red, green, blue, 4096, balance->shifts[0], balance->shifts[1],
                                           balance->shifts[2]) != 0) {
      error = OrvError::create(1, function, "Can't create shift LUTS", file, 330);
      return;
    }
    // Takes over the three arrays, so they are released on the error return below as well as at
    // the end.
    const std::unique_ptr<short[]> r(red), g(green), b(blue);
    if (failed(image->applyLut(red, green, blue, *image), 334)) return;
  }
  error = orvNoError;
}
