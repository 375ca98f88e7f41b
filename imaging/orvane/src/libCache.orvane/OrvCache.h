// The engine's parameter-file cache: byte images of parameter files by key
// within a memory budget. When an image does not fit, other images are
// written to spill files in the cache folder, in ascending key order, and
// read back when they are next asked for. Every public operation holds the
// cache's lock for its whole run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "DroskMutex.h"
#include "OrvCacheItem.h"
#include "OrvDPI.h"
#include "OrvObject.h"

// A caller's handle of an item: valid while the cache lives.
using OrvCacheToken = OrvCacheItem *;
constexpr OrvCacheToken OrvInvalidToken = nullptr;

class OrvCache : public OrvObject {
 public:
  // What every item is charged besides its key and its image in memory.
  static constexpr std::uint32_t kItemCharge = 52;

  // The outcome is the cache's status. The folder must exist and be writable.
  OrvCache(std::uint32_t budget, const std::string &folder);
  OrvCache(const OrvCache &) = delete;
  OrvCache &operator=(const OrvCache &) = delete;
  // Deletes this process's spill files of all items.
  ~OrvCache() override;

  // The key's token, or OrvInvalidToken; absence is not an error.
  OrvErrorPtr lookup(OrvCacheToken &token, const std::string &key);
  // Rebuilds `dpi` from the key's image.
  OrvErrorPtr getByKey(const std::string &key, OrvDPI &dpi);
  // Stores the image of `dpi` under the key (replacing an earlier one).
  OrvErrorPtr putByKey(OrvCacheToken &token, const std::string &key, OrvDPI &dpi);

  std::string cacheDir;
  std::uint32_t maxSize = 0;
  std::uint32_t usedSize = 0;

 private:
  using Storage = std::map<std::string, OrvCacheItemPtr>;

  OrvErrorPtr findToken(const std::string &key, OrvCacheToken &token);
  OrvErrorPtr insertToken(OrvCacheToken &token, const std::string &key);
  OrvErrorPtr insertItem(const OrvCacheItemPtr &item);
  OrvErrorPtr put(OrvCacheToken token, OrvDPI &dpi);
  OrvErrorPtr get(OrvCacheToken token, OrvDPI &dpi);
  // Spills items until `needed` bytes are free, passing over `keep` (the
  // item whose image is being replaced).
  OrvErrorPtr swapItemsToDisk(std::uint32_t needed, const OrvCacheItem *keep);
  OrvErrorPtr writeToDisk(OrvCacheItem &item);
  OrvErrorPtr readItemFromDisk(OrvCacheItem &item);
  void makeItemFileName(const OrvCacheItem &item, std::string &path) const;
  void removeItem(OrvCacheItem &item);
  std::uint32_t footprint(const OrvCacheItem &item) const;

  DroskMutex lock;
  std::unique_ptr<Storage> cacheItemStorage;
};
