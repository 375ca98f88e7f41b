/*
 * Declares and exports the capabilities that balance a colour-negative scene, and copies the film
 * base density between two items of the scene context. declareBalance works as a chain in which
 * each step runs only while the status is still orvNoError, and with the scanner table it ends by
 * saving the density. The export goes by the same switches, so with an unchanged CnBalance it
 * looks up only tables that were declared.
 */
#include "balanceMethods.h"

#include <cstdint>
#include <list>
#include <string>

#include "OrvColorAdjustCapability.h"
#include "OrvFilmLutCapability.h"
#include "OrvFleshCapability.h"
#include "OrvFosCapability.h"
#include "OrvPanDetectCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSbaCapability.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathAcquire.h"
#include "pathUtils.h"

namespace balance_methods {

const char *const kBalanceMethodsFile = "orvane/src/libPaths.orvane/balanceMethods";
// Three 16-bit values of 2 bytes each, the size of the local array in copyDmin. find and insert
// are both told this size, so array and constant must change together.
constexpr std::uint32_t kDminSize = 6;

// A scene balance and its order statistics, both switched on.
OrvErrorPtr acquireSba(const DroskSmartPtr<OrvScene> &scene, const std::string &name, const PathSite &site) {
  if (OrvErrorPtr status = pathAcquire<OrvSbaCapability>(scene, name, true, site); status != orvNoError)
    return status;
  // The order's statistics are optional here: a scene without an order, or an order without that
  // capability, still succeeds. Only a look-up that reports an error ends the declaration.
  if (OrvOrder *order = scene->getOwningOrder()) {
    OrvCapabilityPtr fos;
    if (OrvErrorPtr status = order->findCapability(OrvSbaCapability::fosNameFor(name), fos); status != orvNoError)
      return orvPropagateError(status, site.function, site.file, site.line);
    if (fos) fos->isAnalysisEnabled = fos->isExportEnabled = true;
  }
  return orvNoError;
}

// Copies the 6-byte item `from` to `to` when it is there.
OrvErrorPtr copyDmin(OrvScene &scene, const char *from, const char *to, bool removeFirst, const PathSite &site) {
  OrvSceneContextPtr context;
  if (OrvErrorPtr status = scene.getSceneContext(context); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  if (!context) return OrvError::create(1, site.function, "Can't get scene context.", site.file, site.line);
  // The pointer goes into find aimed at `dmin`. If it comes back null the item is absent, which
  // counts as success and leaves `to` untouched.
  std::int16_t dmin[3] = {0, 0, 0};
  void *buffer = dmin;
  if (OrvErrorPtr status = context->find(from, &buffer, kDminSize, true); status != orvNoError)
    return orvPropagateError(status, site.function, site.file, site.line);
  if (buffer == nullptr) return orvNoError;
  // The old item is removed only after `from` was found, so a scene without a saved copy keeps the
  // density it has. The result of the removal is ignored; the insert decides about success.
  if (removeFirst) (void)context->remove(to);
  return orvPropagateError(context->insert(to, kDminSize, dmin, true), site.function, site.file, site.line);
}

}  // namespace balance_methods

void declareBalance(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, const CnBalance *balance) {
  namespace here = balance_methods;
  const char *const function = "declareBalance";
  if (!scene || balance == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or balance is null.", here::kBalanceMethodsFile, 66);
    return;
  }
  const PathSite site{function, here::kBalanceMethodsFile, 69};
  // The first failure skips all later steps, but nothing here takes back the capabilities acquired
  // before it.
  OrvErrorPtr status = pathAcquire<OrvColorAdjustCapability>(scene, "color", false, site);
  if (status == orvNoError && balance->useFilmLut)
    status = pathAcquire<OrvFilmLutCapability>(scene, "filmLut", true, site);
  if (status == orvNoError && balance->useFlesh) status = pathAcquire<OrvFleshCapability>(scene, "flesh", true, site);
  if (status == orvNoError && balance->usePan) status = pathAcquire<OrvPanDetectCapability>(scene, "pan", true, site);
  if (status == orvNoError) status = here::acquireSba(scene, "sba", site);
  if (status == orvNoError && balance->useScpLut) {
    status = pathAcquire<OrvSCPLutCapability>(scene, "scpLut", true, site);
    if (status == orvNoError) status = here::acquireSba(scene, "afterSCPLutSba", site);
    if (status == orvNoError) {
      // Saving comes last, once the table and its balance are both in place, and it must happen
      // before an analysis changes "dmin"; otherwise the copy would hold the changed value.
      saveOriginalDmin(status, scene);
      status = orvPropagateError(status, function, here::kBalanceMethodsFile, 81);
    }
  }
  error = status;
}

void BalanceMethods_export(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, CnBalance *balance,
                           DroskSmartPtr<OrvParameterPack> *pack) {
  namespace here = balance_methods;
  const char *const function = "BalanceMethods_export";
  if (!scene || balance == nullptr) {
    error = OrvError::create(105, function, "Parameter scene or balance is null.", here::kBalanceMethodsFile, 92);
    return;
  }
  // `line` is passed in so that an error names the place of the single append, not this shared
  // helper.
  const auto append = [&](const DroskSmartPtr<OrvSceneCapability> &capability, std::int32_t line) {
    OrvErrorPtr appended;
    opuAppendParamPack(appended, capability, pack, false);
    return orvPropagateError(appended, function, here::kBalanceMethodsFile, line);
  };
  // The film table enters the pack ahead of the scanner table, the same order in which the
  // analysis sends its image copy through them.
  if (balance->useFilmLut) {
    DroskSmartPtr<OrvFilmLutCapability> film;
    if (OrvErrorPtr status =
            pathFindCapability(*scene, "filmLut", "FilmLut", {function, here::kBalanceMethodsFile, 102}, film);
        status != orvNoError)
      return void(error = status);
    if (film->isExportEnabled)
      if (OrvErrorPtr status = append(DroskSmartPtr<OrvSceneCapability>(film.get()), 106); status != orvNoError)
        return void(error = status);
  }
  if (balance->useScpLut) {
    DroskSmartPtr<OrvSCPLutCapability> scp;
    if (OrvErrorPtr status =
            pathFindCapability(*scene, "scpLut", "SCPLut", {function, here::kBalanceMethodsFile, 112}, scp);
        status != orvNoError)
      return void(error = status);
    // The switch is cleared in the caller's own record, which is why `balance` is not const here.
    // A later balanceAreaImage with that record then leaves the scanner table out as well.
    if (!scp->isExportEnabled)
      balance->useScpLut = false;
    else if (OrvErrorPtr status = append(DroskSmartPtr<OrvSceneCapability>(scp.get()), 117); status != orvNoError)
      return void(error = status);
  }
  OrvErrorPtr exported;
  // The list is an order of preference and one balance at most is exported. With "color" and
  // "flesh" off and both scene balances on, "afterSCPLutSba" goes into the pack and "sba" does
  // not.
  opuExportFirstEnabled(exported, scene, {"color", "flesh", "afterSCPLutSba", "sba"}, pack);
  error = orvPropagateError(exported, function, here::kBalanceMethodsFile, 123);
}

void saveOriginalDmin(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  namespace here = balance_methods;
  const char *const function = "saveOriginalDmin";
  if (!scene) {
    error = OrvError::create(105, function, "Parameter scene is null.", here::kBalanceMethodsFile, 130);
    return;
  }
  // Without a "dmin" no copy is made and the result is still success, so a later restore finds
  // nothing and changes nothing either.
  error = here::copyDmin(*scene, "dmin", "_Original_OrderDmin_", false, {function, here::kBalanceMethodsFile, 133});
}

void restoreOriginalDmin(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene) {
  namespace here = balance_methods;
  const char *const function = "restoreOriginalDmin";
  if (!scene) {
    error = OrvError::create(105, function, "Parameter scene is null.", here::kBalanceMethodsFile, 140);
    return;
  }
  // The saved copy stays in the context, so the restore can be repeated after a further analysis.
  error = here::copyDmin(*scene, "_Original_OrderDmin_", "dmin", true, {function, here::kBalanceMethodsFile, 143});
}
