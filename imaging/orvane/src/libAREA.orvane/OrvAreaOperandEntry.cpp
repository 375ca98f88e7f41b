/*
 * Finds or builds the red-eye parameter set for a key, under one lock, and keeps it in a
 * process-wide map. A known key is answered at once; a new one has to pass the size limit, the
 * folder check and a trial read of its file before a set is initialised. Entries are never
 * removed, which is what lets callers hold bare pointers to the sets.
 */
#include "OrvAreaOperandEntry.h"

#include <map>
#include <new>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "orvEngineState.h"

namespace orv_area_operand_entry {

struct Cache {
  std::map<std::string, DroskSmartPtr<OrvAreaOperandEntry>> entries;
  std::int32_t created = 0;
  DroskMutex lock;
};

DroskProcessWide<Cache> cache;

// Both slash styles are made equal before paths are compared; upper and lower case still count as
// different.
std::string backslashed(std::string path) {
  for (char &c : path)
    if (c == '/') c = '\\';
  return path;
}

// The installed AREA folder and a file inside it, with no parent step that
// could lead out of it.
bool insideInstall(const std::string &file, const std::string &folder) {
  std::string area = backslashed(orvParameterFolder("area"));
  if (orvInstallFolder().empty()) return false;
  const std::string path = backslashed(file);
  if (backslashed(folder) + "\\" != area || path.size() <= area.size() || path.compare(0, area.size(), area) != 0)
    return false;
  // The added separators let a parent step match at either end too: "..\x" becomes "\..\x\" and is
  // refused, while a name such as "a..b" passes.
  const std::string rest = "\\" + path.substr(area.size()) + "\\";
  return rest.find("\\..\\") == std::string::npos;
}

// Read before anything is set up: a file asking for templates to be made
// would write into its template folder during initialisation.
bool makesNoTemplates(const std::string &path, const std::string &folder) {
  RE_Parameters probe;
  return probe.readParameterFile(path.c_str(), folder.c_str()) == nullptr && probe.MakeTemplates == -1;
}

}  // namespace orv_area_operand_entry

OrvAreaOperandEntry::~OrvAreaOperandEntry() = default;

std::int32_t OrvAreaOperandEntry::find(const std::string &key, const std::string &parameterFilePath,
                                       const std::string &dpiDirectoryPath, RE_Parameters *&set) {
  using namespace orv_area_operand_entry;
  Cache &c = cache.get();
  // Held through the initialisation as well, so two threads asking for the same new key cannot
  // both build it.
  DroskMutexLock held(&c.lock);
  if (auto found = c.entries.find(key); found != c.entries.end()) {
    set = &found->second->reParameters;
    return 0;
  }
  // With 32 entries in the map a 33rd key gets -1, while the keys already there were answered
  // above.
  if (c.entries.size() >= kMaxEntries || !insideInstall(parameterFilePath, dpiDirectoryPath) ||
      !makesNoTemplates(parameterFilePath, dpiDirectoryPath))
    return -1;
  DroskSmartPtr<OrvAreaOperandEntry> entry(new (std::nothrow) OrvAreaOperandEntry());
  if (!entry) return -1;
  const char *error =
      c.created == 0 || c.entries.empty()
          ? entry->reParameters.Initialize(parameterFilePath.c_str(), 1, dpiDirectoryPath.c_str())
          : entry->reParameters.InitializeSharing(parameterFilePath.c_str(), &c.entries.begin()->second->reParameters,
                                                  dpiDirectoryPath.c_str());
  // Nothing has been inserted or counted yet, so the entry is dropped, set is untouched and a
  // later call may try the key again.
  if (error != nullptr) return -1;
  ++c.created;
  c.entries.emplace(key, entry);
  set = &entry->reParameters;
  return 0;
}

std::int32_t OrvAreaOperandEntry::createdCount() {
  using namespace orv_area_operand_entry;
  Cache &c = cache.get();
  DroskMutexLock held(&c.lock);
  return c.created;
}
