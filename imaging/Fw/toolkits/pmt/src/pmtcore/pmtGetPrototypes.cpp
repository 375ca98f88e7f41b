// The two dictionary registries: one dictionary of each kind per definition
// key, kept until the process ends.
#include <map>
#include <memory>

#include "DroskProcessWide.h"
#include "PmtAttribute.h"
#include "PmtMetadata.h"
#include "PmtPrototypeDictionary.h"

namespace pmt_get_prototypes {

template <class T>
struct Registry {
  DroskMutex lock;
  std::map<ptstring<char>, std::unique_ptr<PmtPrototypeDictionary<T>>> dictionaries;

  PmtPrototypeDictionary<T> *get(const ptstring<char> &key) {
    DroskMutexLock hold(&lock);
    std::unique_ptr<PmtPrototypeDictionary<T>> &slot = dictionaries[key];
    if (!slot) slot.reset(new PmtPrototypeDictionary<T>());
    return slot.get();
  }
};

DroskProcessWide<Registry<PmtMetadata>> elementRegistry;
DroskProcessWide<Registry<PmtAttribute>> attributeRegistry;

}  // namespace pmt_get_prototypes

PmtElementPrototypes *pmtGetElementPrototypes(const ptstring<char> &definitionKey) {
  return pmt_get_prototypes::elementRegistry.get().get(definitionKey);
}

PmtAttributePrototypes *pmtGetAttributePrototypes(const ptstring<char> &definitionKey) {
  return pmt_get_prototypes::attributeRegistry.get().get(definitionKey);
}
