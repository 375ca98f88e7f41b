// The prototypes of one definition: dotted path (element dictionary) or
// path ":" attribute name (attribute dictionary) to prototype. Each
// dictionary has its own lock, held for one find, insert or instantiate
// (the prototype's clone included) and nothing else.
#pragma once

#include <map>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "PmtAttribute.h"
#include "PmtMetadata.h"
#include "PmtTypes.h"

template <class T>
class PmtPrototypeDictionary {
 public:
  ZnSmartPtr<T> find(const ptstring<char> &key) {
    DroskMutexLock hold(&mLock);
    const auto found = mPrototypes.find(key);
    return found == mPrototypes.end() ? ZnSmartPtr<T>() : found->second;
  }

  // False (and nothing changed) when the key is registered already.
  bool insert(const ptstring<char> &key, const ZnSmartPtr<T> &prototype) {
    DroskMutexLock hold(&mLock);
    return mPrototypes.emplace(key, prototype).second;
  }

  // A new object cloned from the key's prototype; empty when none.
  ZnSmartPtr<T> instantiate(const ptstring<char> &key) {
    DroskMutexLock hold(&mLock);
    const auto found = mPrototypes.find(key);
    if (found == mPrototypes.end() || found->second.isNull()) return ZnSmartPtr<T>();
    return cloneOf(*found->second);
  }

  std::size_t size() {
    DroskMutexLock hold(&mLock);
    return mPrototypes.size();
  }

 private:
  template <class U>
  static ZnSmartPtr<T> cloneOf(const U &prototype) {
    return ZnSmartPtr<T>(prototype.clone());
  }

  DroskMutex mLock;
  std::map<ptstring<char>, ZnSmartPtr<T>> mPrototypes;
};

// The dictionaries of a definition key, made empty on first request. The
// registries have a lock of their own, so trees can be made while another
// thread builds a definition.
PmtElementPrototypes *pmtGetElementPrototypes(const ptstring<char> &definitionKey);
PmtAttributePrototypes *pmtGetAttributePrototypes(const ptstring<char> &definitionKey);
