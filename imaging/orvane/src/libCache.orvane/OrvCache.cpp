#include "OrvCache.h"

#include <new>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_cache {

const char *const kOrvCacheFile = "src/libCache.orvane/OrvCache";
// Marks a spill-file name made of a key's bytes in hexadecimal.
const char kEncodedMark = '%';

OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvCacheFile, line);
}

// A key that could name a place outside the cache folder (separators, "..",
// a drive colon) or that holds control characters does not become part of a
// file name as it is. Keys that begin with the mark are encoded too, so that
// no plain key shares a name with an encoded one.
bool needsEncoding(const std::string &key) {
  if (key.empty() || key[0] == kEncodedMark || key.find("..") != std::string::npos) return true;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

std::string spillName(const std::string &key) {
  if (!needsEncoding(key)) return key;
  static const char kDigits[] = "0123456789abcdef";
  std::string name(1, kEncodedMark);
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    name.push_back(kDigits[byte >> 4]);
    name.push_back(kDigits[byte & 0xF]);
  }
  return name;
}

}  // namespace orv_cache

using orv_cache::fail;
using orv_cache::kOrvCacheFile;

OrvCache::OrvCache(std::uint32_t budget, const std::string &folder) : maxSize(budget) {
  setStatus(orvGuard({"OrvCache::OrvCache", kOrvCacheFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (budget <= kItemCharge) return fail(105, "OrvCache::OrvCache", "maxSize must be > 0", __LINE__);
    if (folder.empty()) return fail(105, "OrvCache::OrvCache", "Cache directory is not valid", __LINE__);
    // The probe is made only where no file of that name exists (another
    // process may be probing the same folder), and only our own is deleted.
    std::string probe = folder + "\\testWrite";
    bool made = drosk_platform::createNewFile(probe);
    if (!made) {
      probe += "-" + std::to_string(static_cast<std::int32_t>(drosk_platform::currentProcessId()));
      made = drosk_platform::createNewFile(probe);
    }
    if (!made)
      return fail(301, "OrvCache:OrvCache", "Can't write to cache directory '" + folder + "'", __LINE__);
    drosk_platform::deleteFile(probe);
    cacheDir = folder;
    cacheItemStorage.reset(new (std::nothrow) Storage());
    if (!cacheItemStorage) {
      cacheDir.clear();
      return fail(202, "OrvCache::OrvCache constructor", "Failed in 'new cacheItemStorage'.", __LINE__);
    }
    return orvNoError;
  }));
}

OrvCache::~OrvCache() {
  {
    DroskMutexLock held(&lock);
    maxSize = 0;
    usedSize = 0;
    if (cacheItemStorage) {
      for (const auto &entry : *cacheItemStorage) {
        try {
          std::string path;
          makeItemFileName(*entry.second, path);
          drosk_platform::deleteFile(path);
        } catch (...) {
          // A spill file whose name cannot be made now stays behind.
        }
      }
      cacheItemStorage.reset();
    }
  }
}

OrvErrorPtr OrvCache::lookup(OrvCacheToken &token, const std::string &key) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvCache::lookup", kOrvCacheFile, __LINE__}, [&] { return findToken(key, token); });
}

OrvErrorPtr OrvCache::getByKey(const std::string &key, OrvDPI &dpi) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvCache::getByKey", kOrvCacheFile, __LINE__}, [&] {
    OrvCacheToken token = OrvInvalidToken;
    const OrvErrorPtr error = findToken(key, token);
    if (error != orvNoError) return error;
    return get(token, dpi);
  });
}

OrvErrorPtr OrvCache::putByKey(OrvCacheToken &token, const std::string &key, OrvDPI &dpi) {
  DroskMutexLock held(&lock);
  return orvGuard({"OrvCache::putByKey", kOrvCacheFile, __LINE__}, [&] {
    OrvCacheToken found = OrvInvalidToken;
    OrvErrorPtr error = findToken(key, found);
    if (error != orvNoError) return error;
    if (found != OrvInvalidToken) {
      token = found;
      return put(found, dpi);
    }
    OrvCacheToken created = OrvInvalidToken;
    error = insertToken(created, key);
    if (error != orvNoError) return error;
    // Whatever the object throws, a failed first store leaves nothing behind.
    error = orvGuard({"OrvCache::putByKey", kOrvCacheFile, __LINE__}, [&] { return put(created, dpi); });
    if (error != orvNoError) {
      removeItem(*created);
      return error;
    }
    token = created;
    return orvNoError;
  });
}

OrvErrorPtr OrvCache::findToken(const std::string &key, OrvCacheToken &token) {
  token = OrvInvalidToken;
  if (!cacheItemStorage) return getError();  // construction failed
  try {
    const auto found = cacheItemStorage->find(key);
    if (found != cacheItemStorage->end()) token = found->second.get();
  } catch (...) {
    return fail(7, "OrvCache::findToken", "STL map threw unspecified exception.", __LINE__);
  }
  return orvNoError;
}

OrvErrorPtr OrvCache::insertToken(OrvCacheToken &token, const std::string &key) {
  OrvErrorPtr error = findToken(key, token);
  if (error != orvNoError || token != OrvInvalidToken) return error;
  OrvCacheItemPtr item;
  try {
    item = new OrvCacheItem(key, nullptr, 0, OrvCacheItemState::Empty);
  } catch (const std::bad_alloc &) {
    return fail(202, "OrvCache::insertToken", "Failed in 'new orvCacheItem'.", __LINE__);
  }
  if (item->getError() != orvNoError) return item->getError();
  error = insertItem(item);
  if (error != orvNoError && error->getCode() == 201) {
    // Room for the item's whole charge, its key included, and one byte more,
    // since the check is strict: spilling only the fixed part would refuse
    // a key while images that could be spilled are still in memory.
    if (swapItemsToDisk(footprint(*item) + 1, nullptr) == orvNoError) error = insertItem(item);
  }
  if (error != orvNoError) return error;
  token = item.get();
  return orvNoError;
}

OrvErrorPtr OrvCache::insertItem(const OrvCacheItemPtr &item) {
  if (item.isNull()) return fail(105, "OrvCache::insertItem", "Token parameter is NULL", __LINE__);
  const std::uint32_t charge = footprint(*item);
  if (std::uint64_t{usedSize} + charge >= maxSize)
    return fail(201, "OrvCache::insertItem", "Inserted item will not fit into the cache", __LINE__);
  try {
    (*cacheItemStorage)[item->key] = item;
  } catch (...) {
    return fail(7, "OrvCache::insertItem", "STL map threw unspecified exception.", __LINE__);
  }
  usedSize += charge;
  return orvNoError;
}

// The new image is made before anything changes, and the old one is given
// up only once the new one is in place: a store that fails, for whatever
// reason, leaves the item as it was.
OrvErrorPtr OrvCache::put(OrvCacheToken token, OrvDPI &dpi) {
  if (token == OrvInvalidToken)
    return fail(105, "OrvCache::put(token,rDpi)", "token == OrvInvalidToken", __LINE__);
  OrvCacheItem &item = *token;
  const std::uint32_t size = dpi.byteSize();
  if (std::uint64_t{size} + item.key.size() + kItemCharge > maxSize)
    return fail(201, "OrvCache::put", "DPI is too large for the cache.", __LINE__);
  std::unique_ptr<unsigned char[]> image;
  if (size > 0) {
    image.reset(new (std::nothrow) unsigned char[size]);
    if (!image) return fail(202, "OrvCache::put", "Failed in 'new bytes array'.", __LINE__);
    const OrvErrorPtr error = dpi.copyToBytes(image.get());
    if (error != orvNoError) return error;
  }
  const std::uint32_t charged = item.state == OrvCacheItemState::InRam ? item.byteCount : 0;
  if (std::uint64_t{usedSize} - charged + size >= maxSize) {
    // The room that giving up the old image leaves counts towards the need.
    const OrvErrorPtr error = swapItemsToDisk(size - charged, &item);
    if (error != orvNoError) return error;
  }
  usedSize -= charged;
  delete[] item.bytes;
  item.bytes = image.release();
  item.byteCount = size;
  usedSize += size;
  item.state = OrvCacheItemState::InRam;
  return orvNoError;
}

OrvErrorPtr OrvCache::get(OrvCacheToken token, OrvDPI &dpi) {
  if (token == OrvInvalidToken) return fail(105, "OrvCache::get", "Invalid token for get", __LINE__);
  OrvCacheItem &item = *token;
  if (item.state != OrvCacheItemState::InRam) {
    OrvErrorPtr error = swapItemsToDisk(item.byteCount, &item);
    if (error != orvNoError) return error;
    error = readItemFromDisk(item);
    if (error != orvNoError) return error;
    // The image is in memory and its file gone: it is charged before the
    // object sees it, so an object that refuses it leaves a sound item that
    // the next get reads from memory.
    usedSize += item.byteCount;
    item.state = OrvCacheItemState::InRam;
  }
  return dpi.initializeFromBytes(item.bytes);
}

OrvErrorPtr OrvCache::swapItemsToDisk(std::uint32_t needed, const OrvCacheItem *keep) {
  for (const auto &entry : *cacheItemStorage) {
    if (maxSize - usedSize > needed) break;
    OrvCacheItem &item = *entry.second;
    if (item.state == OrvCacheItemState::OnDisk || &item == keep) continue;
    const OrvErrorPtr error = writeToDisk(item);
    if (error != orvNoError) return error;
    usedSize -= item.byteCount;  // an empty item has none
    item.state = OrvCacheItemState::OnDisk;
    delete[] item.bytes;
    item.bytes = nullptr;
  }
  if (maxSize - usedSize < needed)
    return fail(201, "OrvCache::swapItemsToDisk", "Can't make enough room in cache RAM for the new item", __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvCache::writeToDisk(OrvCacheItem &item) {
  std::string path;
  makeItemFileName(item, path);
  drosk_platform::File file;
  if (!file.open(path, "wb")) return fail(301, "OrvCache::writeToDisk", "Can't open '" + path + "'", __LINE__);
  if ((item.byteCount != 0 && file.write(item.bytes, item.byteCount) != item.byteCount) || !file.flush()) {
    file.close();
    return fail(301, "OrvCache::writeToDisk", "Can't write cache item to disk", __LINE__);
  }
  file.close();
  return orvNoError;
}

OrvErrorPtr OrvCache::readItemFromDisk(OrvCacheItem &item) {
  if (item.byteCount == 0) return orvNoError;
  std::string path;
  makeItemFileName(item, path);
  drosk_platform::File file;
  if (!file.open(path, "rb"))
    return fail(301, "OrvCache::readItemFromDisk", "Can't open '" + path + "' for reading", __LINE__);
  std::unique_ptr<unsigned char[]> image(new (std::nothrow) unsigned char[item.byteCount]);
  if (!image) return fail(202, "OrvCache::readItemFromCache", "Failed in 'new bytes array'.", __LINE__);
  if (file.read(image.get(), item.byteCount) != item.byteCount)
    return fail(301, "OrvCache::readItemFromDisk", "Can't read bytes from '" + path + "'", __LINE__);
  item.bytes = image.release();
  file.close();
  drosk_platform::deleteFile(path);
  return orvNoError;
}

void OrvCache::makeItemFileName(const OrvCacheItem &item, std::string &path) const {
  path = cacheDir + "\\" + orv_cache::spillName(item.key) + "-" +
         std::to_string(static_cast<std::int32_t>(drosk_platform::currentProcessId()));
}

void OrvCache::removeItem(OrvCacheItem &item) {
  const OrvCacheItemPtr held(&item);  // the map's reference goes with the entry
  std::string path;
  makeItemFileName(item, path);
  drosk_platform::deleteFile(path);
  usedSize -= footprint(item);
  cacheItemStorage->erase(item.key);
}

std::uint32_t OrvCache::footprint(const OrvCacheItem &item) const {
  const std::uint32_t image = item.state == OrvCacheItemState::InRam ? item.byteCount : 0;
  return static_cast<std::uint32_t>(item.key.size()) + kItemCharge + image;
}
