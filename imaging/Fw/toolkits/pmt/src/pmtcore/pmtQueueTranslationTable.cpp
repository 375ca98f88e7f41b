#include "pmtQueueTranslationTable.h"

#include <string>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "pmtToolkitLock.h"

namespace pmt_queue_translation_table {

DroskProcessWide<std::vector<PmtPendingTranslationTable>> pending;

std::string absolutePath(const ptstring<char> &name) {
  std::string path = name.c_str();
  for (char &c : path)
    if (c == '\\') c = '/';
  if (path.front() == '/') return path;
  std::string folder = drosk_platform::currentDirectory();
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  if (folder.empty()) folder = "/";
  return folder + path;
}

}  // namespace pmt_queue_translation_table

std::vector<PmtPendingTranslationTable> &pmtPendingTranslationTables() {
  return pmt_queue_translation_table::pending.get();
}

void pmtQueueTranslationTable(const ptstring<char> &name, const ptstring<char> &value) {
  if (name.empty()) return;
  DroskMutexLock hold(&pmtToolkitLock());
  const ptstring<char> normalised =
      name.equals("default") ? name : ptstring<char>(pmt_queue_translation_table::absolutePath(name));
  pmtPendingTranslationTables().push_back(PmtPendingTranslationTable{normalised, value, false});
}
