// Where each metadata key lives in each kind of file ("EXIF", "TIFF",
// "DIG35", or any kind a table file names): per kind, the entries in the
// order they were added; a key may have several. The process has one
// table, filled lazily from the pending sources (pmtLoadTranslationTables)
// and only ever added to.
//
// Every read and change holds the table lock; the toolkit lock, when
// needed too, is taken first.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "DroskMutex.h"
#include "PmtTranslationEntry.h"
#include "ZnSmartPtr.h"
#include "ptstringLess.h"

class PmtTranslationTable : public ZnRefCount<ZnMutex> {
 public:
  using Entries = std::vector<std::unique_ptr<PmtTranslationEntry>>;

  PmtTranslationTable() = default;
  PmtTranslationTable(const PmtTranslationTable &) = delete;
  PmtTranslationTable &operator=(const PmtTranslationTable &) = delete;
  virtual ~PmtTranslationTable() = default;

  // Appended to the kind's entries, which are made when the kind is new.
  void add(const ptstring<char> &kind, const PmtTranslationEntry &entry);
  void loadBuiltin();
  // The entries of a translation-table document in memory, and of a file.
  // A document the XML reader refuses throws PmtError after the entries
  // read before the fault were added; a missing file throws 1301.
  void loadFromString(const ptstring<char> &text);
  void loadFromFile(const ptstring<char> &path);
  // The kind's entries, or none; the caller holds the table lock while it
  // uses them.
  const Entries *getEntries(const ptstring<char> &kind) const;

 private:
  std::map<ptstring<char>, Entries> mEntries;
};

// The process's table and its lock.
PmtTranslationTable &pmtTranslationTable();
DroskMutex &pmtTranslationTableLock();

// The first entry of the kind whose key equals the path, copied out under
// the table lock; false when there is none.
bool pmtFindTranslation(const ptstring<char> &kind, const ptstring<char> &key, PmtTranslationEntry &found);
