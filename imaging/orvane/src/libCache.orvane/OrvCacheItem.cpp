#include "OrvCacheItem.h"

#include <cstring>
#include <new>

#include "orvNoError.h"

namespace orv_cache_item {

const char *const kOrvCacheItemFile = "src/libCache.orvane/OrvCacheP";

}  // namespace orv_cache_item

using orv_cache_item::kOrvCacheItemFile;

OrvCacheItem::OrvCacheItem(const std::string &itemKey, const void *image, std::uint32_t count,
                           OrvCacheItemState itemState) {
  if ((image != nullptr) != (count != 0)) {
    setStatus(
        OrvError::create(105, "OrvCacheItem::OrvCacheItem", "Byte data is not valid", kOrvCacheItemFile, __LINE__));
    return;
  }
  if (itemKey.empty()) {
    setStatus(OrvError::create(105, "OrvCacheItem::OrvCacheItem", "Key is not valid", kOrvCacheItemFile, __LINE__));
    return;
  }
  key = itemKey;  // running out of memory here is the creator's to report
  if (count != 0) {
    bytes = new (std::nothrow) unsigned char[count];
    if (bytes == nullptr) {
      setStatus(OrvError::create(202, "OrvCacheItem::OrvCacheItem constructor", "Failed in 'new bytes array'.",
                                 kOrvCacheItemFile, __LINE__));
      return;
    }
    std::memcpy(bytes, image, count);
  }
  byteCount = count;
  state = itemState;
}

OrvCacheItem::~OrvCacheItem() {
  delete[] bytes;
  bytes = nullptr;
  byteCount = 0;
  state = OrvCacheItemState::Empty;
}
