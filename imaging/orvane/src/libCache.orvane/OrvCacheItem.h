// One parameter file in the cache: its key and its byte image, which is
// either in memory or in the item's spill file. The length of the image is
// kept while it is on disk, since the spill file has no header.
#pragma once

#include <cstdint>
#include <string>

#include "OrvObject.h"

enum class OrvCacheItemState : std::int32_t {
  Empty = -1,  // never held an image
  InRam = 0,   // the image is in `bytes`
  OnDisk = 1,  // the image is in the spill file; `bytes` is null
};

class OrvCacheItem : public OrvObject {
 public:
  // `image` must be given exactly when `count` is not 0; the key must not be
  // empty. The outcome is the item's status.
  OrvCacheItem(const std::string &itemKey, const void *image, std::uint32_t count, OrvCacheItemState itemState);
  OrvCacheItem(const OrvCacheItem &) = delete;
  OrvCacheItem &operator=(const OrvCacheItem &) = delete;
  ~OrvCacheItem() override;

  std::string key;
  unsigned char *bytes = nullptr;
  std::uint32_t byteCount = 0;
  OrvCacheItemState state = OrvCacheItemState::Empty;
};

using OrvCacheItemPtr = DroskSmartPtr<OrvCacheItem>;
