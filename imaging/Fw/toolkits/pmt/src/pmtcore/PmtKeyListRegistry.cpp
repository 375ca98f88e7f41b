/*
 * Keeps one process-wide table of key lists, stored by name and looked up by exact name or by
 * prefix. Setting and reading both hold mLock for their whole body, so a lookup sees a list either
 * before or after its replacement, not halfway.
 */
#include "PmtKeyListRegistry.h"

#include <algorithm>
#include "pmtStartsWith.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace pmt_key_list_registry {

DroskProcessWide<PmtKeyListRegistry> registry;

}  // namespace pmt_key_list_registry

void PmtKeyListRegistry::setKeyList(const ptstring<char> &name, const PmtKeyList &keys) {
  DroskMutexLock hold(&mLock);
  mLists[name] = keys;
}

void PmtKeyListRegistry::getKeys(const ptstring<char> &pattern, PmtKeyList &keys) {
  DroskMutexLock hold(&mLock);
  const ptstring<char>::size_type length = pattern.length();
  if (length > 0 && pattern.c_str()[length - 1] == '*') {
    const ptstring<char> prefix = pattern.substr(0, length - 1);
    for (const auto &list : mLists)
      if (pmtStartsWith(list.first, prefix))
        keys.insert(keys.end(), list.second.begin(), list.second.end());
  } else {
    const auto found = mLists.find(pattern);
    if (found != mLists.end()) keys.insert(keys.end(), found->second.begin(), found->second.end());
  }
  // Keys the caller passed in are sorted too. std::unique drops only adjacent repeats, so the sort
  // must come first.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

PmtKeyListRegistry &pmtMetadataRegistry() { return pmt_key_list_registry::registry.get(); }
