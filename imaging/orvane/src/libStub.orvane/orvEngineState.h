// The engine's process-wide state, which every part of the engine reaches
// without a parameter: the install folder, the parameter-file cache and the
// processing-path manager. Only the engine's start-up and end change it (under
// the engine lock); a missing path manager means that no engine is started.
#pragma once

#include <string>

class OrvCache;
class OrvProcessingPathMgr;

extern OrvCache *orvEngineCache;
extern OrvProcessingPathMgr *orvPathMgr;

// The folder under the install folder that holds the path configuration and
// the capabilities' parameter folders.
extern const char orvParameterRoot[];

// The install folder of the last start-up; empty before the first.
std::string &orvInstallFolder();

// "<install>\dataPathItems\<name>\".
std::string orvParameterFolder(const std::string &name);
// The same for a zero-terminated name; null counts as empty.
std::string orvParameterFolder(const char *name);
