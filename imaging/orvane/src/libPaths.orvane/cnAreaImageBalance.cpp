/*
 * Balances the image of a scene's red-eye capability, merging the film table, the scanner table
 * and the colour shifts into one table so that the samples are rewritten once for all three.
 * balanceAreaImage fetches the tables that the switches ask for, composeAreaTable chains them, and
 * foldAreaTable can add the tone table behind them. A null table stands for "no change" along the
 * way. The capability's flag is set last, after every step has succeeded.
 */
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
// Entries per band, for inputs 0 to 4095. The bands follow one another in a table, so they start
// at 0, 4096 and 8192.
constexpr std::int32_t kEntries = 4096;

// A film or scanner table of the shape the composition reads, or none.
OrvErrorPtr tableOf(Orv3BandLutCapability &capability, const char *message, const PathSite &site,
                    const std::int16_t *&table) {
  // Cleared first so that each way out without a usable table leaves null, which composeAreaTable
  // skips. A capability with its analysis off is such a case and no error.
  table = nullptr;
  if (!capability.isAnalysisEnabled) return orvNoError;
  std::int32_t bins = 0, bands = 0;
  pathThreeBandTable(capability, bins, bands, table);
  // The bins count only when there is a table, the bands in either case: no table with 3 bands
  // passes as "none", while a table of 1024 bins is refused.
  if ((table != nullptr && bins != kEntries) || bands != 3) {
    table = nullptr;
    return OrvError::create(1, site.function, message, site.file, site.line);
  }
  return orvNoError;
}

// The film or scanner table of the scene when its switch asks for one.
template <class Capability>
OrvErrorPtr switchedTable(OrvScene &scene, bool wanted, const char *key, const char *kind, const char *message,
                          const PathSite &site, const std::int16_t *&table) {
  table = nullptr;
  if (!wanted) return orvNoError;
  // The table is only borrowed. This pointer lets go of the capability on return, so the caller
  // relies on the scene still holding it while the tables are composed.
  DroskSmartPtr<Capability> capability;
  if (OrvErrorPtr status = pathFindCapability(scene, key, kind, site, capability); status != orvNoError) return status;
  return tableOf(*capability, message, site, table);
}

}  // namespace cn_area_image_balance

// Each entry is followed through film, scanner and shift in turn. If the green film table holds
// 120 at 100, there is no scanner table and the shifted green table holds 130 at 120, entry 4096 +
// 100 = 4196 becomes 130. On false, `table` is left as it was.
bool ColorNegativePath::composeAreaTable(const std::int16_t *film, const std::int16_t *scp,
                                         const std::int16_t shifts[3], std::vector<std::int16_t> &table) {
  constexpr std::int32_t kEntries = cn_area_image_balance::kEntries;
  std::unique_ptr<short[]> shifted[3];
  // With all three shifts 0 no shift tables are made and the step drops out. A single nonzero
  // shift brings in tables for all three bands.
  if (shifts[0] != 0 || shifts[1] != 0 || shifts[2] != 0) {
    short *red = nullptr, *green = nullptr, *blue = nullptr;
    if (pathCommonClipLut().getShiftedLuts(red, green, blue, kEntries, shifts[0], shifts[1], shifts[2]) != 0)
      return false;
    // The raw arrays belong to this function from here on, and the smart pointers free them on
    // return.
    shifted[0].reset(red);
    shifted[1].reset(green);
    shifted[2].reset(blue);
  }
  table.assign(3 * kEntries, 0);
  for (std::int32_t band = 0; band < 3; ++band)
    for (std::int32_t i = 0; i < kEntries; ++i) {
      std::int32_t t = film != nullptr ? film[band * kEntries + i] : i;
      if (scp != nullptr) t = pathThroughTable(scp, kEntries, band, t);
      // The value is held to 0 to 4095 before it serves as an index: -5 reads entry 0 and 5000
      // reads entry 4095. Without this a table value out of range would read outside the array.
      if (shifted[band]) t = shifted[band][t < 0 ? 0 : (t >= kEntries ? kEntries - 1 : t)];
      table[band * kEntries + i] = static_cast<std::int16_t>(t);
    }
  return true;
}

// Puts `through` behind the composed table in place: an entry holding 130 becomes what `through`
// has at 130 in the same band. A table shorter than 3 x 4096 entries is left alone.
void ColorNegativePath::foldAreaTable(std::vector<std::int16_t> &table, const std::int16_t *through) {
  constexpr std::int32_t kEntries = cn_area_image_balance::kEntries;
  for (std::int32_t band = 0; band < 3 && table.size() >= 3u * kEntries; ++band)
    for (std::int32_t i = 0; i < kEntries; ++i) {
      std::int16_t &t = table[band * kEntries + i];
      t = pathThroughTable(through, kEntries, band, t);
    }
}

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
    // No image, or one balanced already, is a success with nothing to do; a second pass would
    // shift the samples twice.
    if (!area->hasAnalysisImage() || areaImage == nullptr || area->isAnalysisImageBalanced()) return orvNoError;
    // This object is not handed back to the capability, so the balancing works only because it
    // refers to the same samples as the area image.
    OrvImageData image = *areaImage;

    const std::int16_t *film = nullptr, *scp = nullptr;
    if (OrvErrorPtr status = here::switchedTable<OrvFilmLutCapability>(
            *scene, balance->useFilmLut, "filmLut", "FilmLut", "film LUT is not 3 bands by 4096 bins",
            {function, file, 58}, film);
        status != orvNoError)
      return status;
    if (OrvErrorPtr status = here::switchedTable<OrvSCPLutCapability>(
            *scene, balance->useScpLut, "scpLut", "SCPLut", "SCP LUT is not 3 bands by 4096 bins",
            {function, file, 69}, scp);
        status != orvNoError)
      return status;
    std::vector<std::int16_t> table;
    if (!composeAreaTable(film, scp, balance->shifts, table))
      return OrvError::create(1, function, "Can't create shift LUTS", file, 82);

    // Source and target are the same image. The table is captured by reference, so a fold made
    // before the call is included.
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
        // In mode 2 the capability applies the tone step itself, which has to follow the composed
        // table and means a second pass over the image. In other modes its output table is folded
        // in first, and one pass does both.
        if (results->mode == 2) {
          if (OrvErrorPtr status = apply(); status != orvNoError) return orvPropagateError(status, function, file, 118);
          if (OrvErrorPtr status = fugc->applyLut(image); status != orvNoError)
            return orvPropagateError(status, function, file, 120);
        } else {
          foldAreaTable(table, results->aOutputLut.data());
          applied = apply();
        }
      }
    }
    // The flag below is reached only on success. Set any earlier, it would let a failed image
    // count as balanced, and the next call would skip it.
    if (applied != orvNoError) return orvPropagateError(applied, function, file, 131);
    (void)area->setIsAnalysisImageFlag(1);
    return orvNoError;
  });
}
