#include "orvEngineState.h"

#include "DroskProcessWide.h"

// Constant-initialised: empty from load on.
OrvCache *orvEngineCache = nullptr;
OrvProcessingPathMgr *orvPathMgr = nullptr;

const char orvParameterRoot[] = "dataPathItems";

namespace orv_engine_state {

DroskProcessWide<std::string> installFolder;

}  // namespace orv_engine_state

std::string &orvInstallFolder() { return orv_engine_state::installFolder.get(); }

std::string orvParameterFolder(const std::string &name) {
  return orvInstallFolder() + "\\" + orvParameterRoot + "\\" + name + "\\";
}

std::string orvParameterFolder(const char *name) {
  return orvParameterFolder(std::string(name == nullptr ? "" : name));
}
