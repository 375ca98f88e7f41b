/*
 * Appends each non-empty text to one shared list under a lock. List nodes do not move, so pointers
 * returned earlier stay valid as the list grows.
 */
#include "pmtKeepText.h"

#include <list>
#include <string>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"

namespace pmt_keep_text {

struct Store {
  DroskMutex lock;
  std::list<std::string> texts;
};

DroskProcessWide<Store> store;

}  // namespace pmt_keep_text

const char *pmtKeepText(const ptstring<char> &text) {
  if (text.empty()) return "";
  pmt_keep_text::Store &store = pmt_keep_text::store.get();
  DroskMutexLock hold(&store.lock);
  store.texts.emplace_back(text.c_str(), text.length());
  return store.texts.back().c_str();
}
