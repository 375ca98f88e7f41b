#include "orvEngineState.h"

#include "droskResourceFolder.h"

// Constant-initialised: empty from load on.
OrvCache *orvEngineCache = nullptr;
OrvProcessingPathMgr *orvPathMgr = nullptr;

const char orvParameterRoot[] = "dataPathItems";

// The base layer keeps it: the readers of stored data below the engine
// confine the files it names to this folder.
std::string &orvInstallFolder() { return droskResourceFolder(); }

std::string orvParameterFolder(const std::string &name) {
  return orvInstallFolder() + "\\" + orvParameterRoot + "\\" + name + "\\";
}

std::string orvParameterFolder(const char *name) {
  return orvParameterFolder(std::string(name == nullptr ? "" : name));
}
