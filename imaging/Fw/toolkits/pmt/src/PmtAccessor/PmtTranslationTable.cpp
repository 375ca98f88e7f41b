/*
 * Holds the process-wide translation table, which lists entries by kind of file and is filled from
 * the built-in arrays, a text or a file. The loaders and the search take the shared lock
 * themselves. getEntries does not, so a caller must hold the lock for as long as it uses the
 * returned pointer.
 */
#include "PmtTranslationTable.h"

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "PmtError.h"
#include "pmtBuiltInTranslationTable.h"
#include "pmtParseTranslationTable.h"

namespace pmt_translation_table {

DroskProcessWide<PmtTranslationTable> table;
DroskProcessWide<DroskMutex> lock;

ptstring<char> textOf(const char *text) { return text == nullptr ? ptstring<char>() : ptstring<char>(text); }

}  // namespace pmt_translation_table

// Loaders call this with the lock already held, so the mutex must let one thread lock it again.
void PmtTranslationTable::add(const ptstring<char> &kind, const PmtTranslationEntry &entry) {
  DroskMutexLock hold(&pmtTranslationTableLock());
  mEntries[kind].push_back(std::make_unique<PmtTranslationEntry>(entry));
}

void PmtTranslationTable::loadBuiltin() {
  using pmt_translation_table::textOf;
  DroskMutexLock hold(&pmtTranslationTableLock());
  // Both arrays end in a sentinel: a null key closes the table, a null kind closes one key's
  // locations.
  for (const PmtBuiltInTranslation *pair = pmtBuiltInTranslationTable(); pair->key != nullptr; ++pair)
    for (const PmtBuiltInLocation *at = pair->locations; at->kind != nullptr; ++at)
      add(at->kind, PmtTranslationEntry{pair->key, textOf(at->tag), textOf(at->type), textOf(at->location),
                                        textOf(at->translator)});
}

void PmtTranslationTable::loadFromString(const ptstring<char> &text) {
  DroskMutexLock hold(&pmtTranslationTableLock());
  pmtParseTranslationTable(*this, text, true);
}

void PmtTranslationTable::loadFromFile(const ptstring<char> &path) {
  DroskMutexLock hold(&pmtTranslationTableLock());
  drosk_platform::File file;
  // Opened only to raise error 1301 for an unreadable path; the parser is then given the path, not
  // this handle.
  if (!file.open(path.str(), "rb"))
    throw PmtError(1301, ptstring<char>("PmtAccessor::load could not locate file path: ") + path, __FILE__, __LINE__);
  file.close();
  pmtParseTranslationTable(*this, path, false);
}

const PmtTranslationTable::Entries *PmtTranslationTable::getEntries(const ptstring<char> &kind) const {
  const auto found = mEntries.find(kind);
  return found == mEntries.end() ? nullptr : &found->second;
}

PmtTranslationTable &pmtTranslationTable() { return pmt_translation_table::table.get(); }

DroskMutex &pmtTranslationTableLock() { return pmt_translation_table::lock.get(); }

// The first match in load order wins, so a later entry with the same key does not override it. The
// entry is copied out under the lock and stays valid afterwards; found is untouched on false.
bool pmtFindTranslation(const ptstring<char> &kind, const ptstring<char> &key, PmtTranslationEntry &found) {
  DroskMutexLock hold(&pmtTranslationTableLock());
  const PmtTranslationTable::Entries *entries = pmtTranslationTable().getEntries(kind);
  if (entries == nullptr) return false;
  for (const auto &entry : *entries) {
    if (entry->key == key) {
      found = *entry;
      return true;
    }
  }
  return false;
}
