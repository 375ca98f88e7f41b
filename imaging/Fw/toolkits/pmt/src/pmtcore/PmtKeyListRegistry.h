// Named lists of metadata keys ("exif_persist", "tiff_persist",
// "delta_persist") that queries may name instead of keys. One lock guards
// each set and each get.
#pragma once

#include <map>

#include "DroskMutex.h"
#include "PmtTypes.h"

class PmtKeyListRegistry {
 public:
  // The named list becomes a copy of the keys.
  void setKeyList(const ptstring<char> &name, const PmtKeyList &keys);
  // Appends the keys of the list named `pattern`, or of every list whose
  // name begins with the pattern without its final "*", then sorts the
  // whole list and drops repeated keys.
  void getKeys(const ptstring<char> &pattern, PmtKeyList &keys);

 private:
  DroskMutex mLock;
  std::map<ptstring<char>, PmtKeyList> mLists;
};

// The process's registry, made on first call.
PmtKeyListRegistry &pmtMetadataRegistry();
