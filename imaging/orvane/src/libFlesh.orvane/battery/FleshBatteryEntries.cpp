/*
 * Two C entries prepare an analysis run: one points the process's skin seam at a single reused
 * test detector, the other parses a network and puts it in the registry.
 */
#include "FleshBatteryEntries.h"

#include <memory>

#include "BnTree.h"
#include "DroskProcessWide.h"
#include "FleshTestSkinSeam.h"
#include "OrvFleshRegistry.h"

namespace flesh_battery_entries {

// Made on first use: the emulated DLL runs no start-up code.
DroskProcessWide<FleshTestSkinSeam> seam;

}  // namespace flesh_battery_entries

extern "C" {

std::uint32_t IMA_CDECL FleshBatteryInstallSkinSeam(std::uint32_t install, std::int32_t margin,
                                                    std::int32_t threshold) {
  FleshTestSkinSeam &made = flesh_battery_entries::seam.get();
  made.margin = margin;
  made.threshold = threshold;
  OrvFleshSkinSeam::install(install != 0 ? &made : nullptr);
  return install != 0 ? 1 : 0;
}

std::int32_t IMA_CDECL FleshBatteryRegisterNetwork(const char *key, const char *text) {
  auto network = std::make_shared<BnTree>();
  const std::int32_t status = network->readText(text);
  // Text that cannot be read registers nothing, so a network saved earlier under the same key
  // stays.
  if (status == 0) OrvFleshRegistry::instance().saveBnTree(key, std::move(network));
  return status;
}

}  // extern "C"
