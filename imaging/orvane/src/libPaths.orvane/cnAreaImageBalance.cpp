#include <cstdint>
#include <memory>
#include <vector>

#include "OrvAreaCapability.h"
#include "OrvFilmLutCapability.h"
#include "OrvFugcCapability.h"
#include "OrvFugcResults.h"
#include "OrvSCPLutCapability.h"
#include "cnMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"
#include "pathFindCapability.h"
#include "pathThreeBandTable.h"

namespace cn_area_image_balance {

const char *const kCnAreaImageBalanceFile = "orvane/src/libPaths.orvane/cnMethods";
constexpr std::int32_t kEntries = 4096;

// A film or scanner table of the shape the composition reads, or none.
OrvErrorPtr tableOf(Orv3BandLutCapability &capability, const char *message, const PathSite &site,
                    const std::int16_t *&table) {
  table = nullptr;
  if (!capability.isAnalysisEnabled) return orvNoError;
  std::int32_t bins = 0, bands = 0;
  pathThreeBandTable(capability, bins, bands, table);
  if ((table != nullptr && bins != kEntries) || bands != 3) {
    table = nullptr;
    return OrvError::create(1, site.function, message, site.file, site.line);
  }
  return orvNoError;
}

}  // namespace cn_area_image_balance

void ColorNegativePath::balanceAreaImage(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool applyFugc,
                                         const CnBalance *balance) {
  namespace here = cn_area_image_balance;
  const char *const function = "ColorNegativePath::balanceAreaImage";
  const char *const file = here::kCnAreaImageBalanceFile;
  // A failure of any step, the table's application included, is reported:
  // an area image left unbalanced must not pass for a balanced one.
  error = orvGuard({function, file, 44}, [&]() -> OrvErrorPtr {
    if (!scene || balance == nullptr)
      return OrvError::create(105, function, "Parameter scene or balance is null.", file, 46);
    DroskSmartPtr<OrvAreaCapability> area;
    if (OrvErrorPtr status = pathFindCapability(*scene, "area", "Area", {function, file, 48}, area);
        status != orvNoError)
      return status;
    const OrvImageData *areaImage = area->getAreaImage();
    if (!area->hasAnalysisImage() || areaImage == nullptr || area->isAnalysisImageBalanced()) return orvNoError;
    OrvImageData image = *areaImage;

    const std::int16_t *film = nullptr;
    if (balance->useFilmLut) {
      DroskSmartPtr<OrvFilmLutCapability> capability;
      if (OrvErrorPtr status = pathFindCapability(*scene, "filmLut", "FilmLut", {function, file, 58}, capability);
          status != orvNoError)
        return status;
      if (OrvErrorPtr status =
              here::tableOf(*capability, "film LUT is not 3 bands by 4096 bins", {function, file, 62}, film);
          status != orvNoError)
        return status;
    }
    const std::int16_t *scp = nullptr;
    if (balance->useScpLut) {
      DroskSmartPtr<OrvSCPLutCapability> capability;
      if (OrvErrorPtr status = pathFindCapability(*scene, "scpLut", "SCPLut", {function, file, 69}, capability);
          status != orvNoError)
        return status;
      if (OrvErrorPtr status =
              here::tableOf(*capability, "SCP LUT is not 3 bands by 4096 bins", {function, file, 73}, scp);
          status != orvNoError)
        return status;
    }
    std::unique_ptr<short[]> shiftTables[3];
    if (balance->shifts[0] != 0 || balance->shifts[1] != 0 || balance->shifts[2] != 0) {
      short *red = nullptr, *green = nullptr, *blue = nullptr;
      if (pathCommonClipLut().getShiftedLuts(red, green, blue, here::kEntries, balance->shifts[0], balance->shifts[1],
                                             balance->shifts[2]) != 0)
        return OrvError::create(1, function, "Can't create shift LUTS", file, 82);
      shiftTables[0].reset(red);
      shiftTables[1].reset(green);
      shiftTables[2].reset(blue);
    }

    // Film, then scanner table, then shifts: each later table reads the
    // value the earlier ones made.
    std::vector<std::int16_t> table(3 * here::kEntries);
    for (std::int32_t band = 0; band < 3; ++band)
      for (std::int32_t i = 0; i < here::kEntries; ++i) {
        std::int32_t t = film != nullptr ? film[band * here::kEntries + i] : i;
        if (scp != nullptr) t = pathThroughTable(scp, here::kEntries, band, t);
        if (shiftTables[band]) t = shiftTables[band][t < 0 ? 0 : (t >= here::kEntries ? here::kEntries - 1 : t)];
        table[band * here::kEntries + i] = static_cast<std::int16_t>(t);
      }
    for (auto &shifted : shiftTables) shifted.reset();

    const auto apply = [&]() {
      return image.applyLut(table.data(), table.data() + here::kEntries, table.data() + 2 * here::kEntries, image);
    };
    OrvErrorPtr applied = orvNoError;
    if (!applyFugc) {
      applied = apply();
    } else {
      DroskSmartPtr<OrvFugcCapability> fugc;
      if (OrvErrorPtr status = pathFindCapability(*scene, "fugc", "Fugc", {function, file, 108}, fugc);
          status != orvNoError)
        return status;
      if (!fugc->isAnalysisEnabled) {
        applied = apply();
      } else {
        auto results = std::make_unique<OrvFugcResults>();
        if (OrvErrorPtr status = fugc->getResults(*results); status != orvNoError)
          return orvPropagateError(status, function, file, 116);
        if (results->mode == 2) {
          if (OrvErrorPtr status = apply(); status != orvNoError) return orvPropagateError(status, function, file, 118);
          if (OrvErrorPtr status = fugc->applyLut(image); status != orvNoError)
            return orvPropagateError(status, function, file, 120);
        } else {
          for (std::int32_t band = 0; band < 3; ++band)
            for (std::int32_t i = 0; i < here::kEntries; ++i) {
              std::int16_t &t = table[band * here::kEntries + i];
              t = pathThroughTable(results->aOutputLut.data(), here::kEntries, band, t);
            }
          applied = apply();
        }
      }
    }
    if (applied != orvNoError) return orvPropagateError(applied, function, file, 131);
    (void)area->setIsAnalysisImageFlag(1);
    return orvNoError;
  });
}
