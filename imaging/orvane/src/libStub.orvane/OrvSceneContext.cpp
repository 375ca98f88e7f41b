/*
 * Keeps a scene's named values as byte items in a map and copies their bytes out on request. Each
 * operation on the map first takes the one process-wide lock, then does its work inside
 * orvGuardPlain, except dump, which only writes to a stream. Failures come back as error objects;
 * assignment has no such result, so it records them in the status.
 */
#include "OrvSceneContext.h"

#include <cstring>
#include <iomanip>
#include <utility>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_scene_context {

const char *const kOrvSceneContextFile = "src/libStub.orvane/OrvSceneContext";

// One lock for every context: a reader may hold it while it reaches into
// another context of the same scene.
DroskProcessWide<DroskMutex> contextLock;

// The longest text that a dump shows of a value that is not a number.
constexpr std::uint32_t kDumpTextLimit = 80;

// Copies the bytes because they need not be aligned for Integer, which rules out reading through a
// cast pointer. The caller must have checked that sizeof(Integer) bytes are there. They are taken
// in the machine's byte order: 01 00 gives 1 on a little-endian one.
template <class Integer>
Integer readInteger(const unsigned char *bytes) {
  Integer value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Writes the bytes in hex, then a reading chosen by size, not by a stored type. The four bytes of
// "ABCD" therefore show as the number 1145258561 on a little-endian machine, and a six-byte value
// not named "dmin" shows in hex alone.
void dumpValue(std::ostream &stream, const OrvContextItem &item) {
  const unsigned char *bytes = item.getBytes();
  const std::uint32_t size = item.getSize();
  stream << "  " << item.getName() << "(" << size << ")(" << std::hex << std::setfill('0');
  // The cast makes a byte print as a number and not as a character. The width lasts for one output
  // only, so it is set again for each byte: 10 prints as 0a.
  for (std::uint32_t i = 0; i < size; ++i) stream << std::setw(2) << static_cast<unsigned>(bytes[i]);
  stream << std::dec << ")";
  if (size == 2) {
    stream << "  i16:" << readInteger<std::int16_t>(bytes);
  } else if (size == 4) {
    stream << "  i32:" << readInteger<std::int32_t>(bytes);
  } else if (size == 6) {
    if (item.getName() == "dmin")
      stream << "  i16:" << readInteger<std::int16_t>(bytes) << ", " << readInteger<std::int16_t>(bytes + 2) << ", "
             << readInteger<std::int16_t>(bytes + 4);
  } else {
    stream << "  str:";
    // Stops at the first zero byte, the stored size or the limit, whichever comes first, so the
    // text needs no terminator.
    for (std::uint32_t i = 0; i < size && i < kDumpTextLimit && bytes[i] != 0; ++i)
      stream << static_cast<char>(bytes[i]);
  }
  stream << std::endl;
}

}  // namespace orv_scene_context

using orv_scene_context::contextLock;
using orv_scene_context::kOrvSceneContextFile;

OrvSceneContext::OrvSceneContext() = default;

// Starts empty with a fresh base and leaves the copying to the assignment, so a refused source
// gives an empty context with the error in its status.
OrvSceneContext::OrvSceneContext(const OrvSceneContext &source) : OrvObject() { *this = source; }

OrvSceneContext::~OrvSceneContext() = default;

OrvSceneContext &OrvSceneContext::operator=(const OrvSceneContext &source) {
  if (this == &source) return *this;
  // The lock is common to all contexts, so it covers the source too, and two threads assigning in
  // opposite directions cannot deadlock.
  DroskMutexLock lock(&contextLock.get());
  const OrvGuardSite site{"OrvSceneContext::operator=", kOrvSceneContextFile, __LINE__};
  OrvErrorPtr result = orvGuardPlain(site, false, [&]() -> OrvErrorPtr {
    if (source.status != orvNoError)
      return OrvError::create(1, site.function, "The input context contains an error.", kOrvSceneContextFile, __LINE__);
    // Copying may throw, but only before values is touched; the swap then replaces the old values
    // in one step.
    std::map<std::string, OrvContextItem> copied(source.values);
    values.swap(copied);
    return orvNoError;
  });
  if (result != orvNoError) setStatus(result);
  return *this;
}

OrvErrorPtr OrvSceneContext::insert(const std::string &name, std::uint32_t size, const void *data, bool replace) {
  DroskMutexLock lock(&contextLock.get());
  const OrvGuardSite site{"OrvSceneContext::insert", kOrvSceneContextFile, __LINE__};
  return orvGuardPlain(site, true, [&]() -> OrvErrorPtr {
    const auto found = values.find(name);
    // Without replace a present name is an error and keeps its value; with it the new value may
    // have a different size.
    if (found != values.end() && !replace)
      return OrvError::createFromString(1, site.function, "Context already contains an attribute named '" + name + "'.",
                                        kOrvSceneContextFile, __LINE__);
    // The new value is made before the old one goes, so running out of
    // memory leaves the stored value as it was.
    OrvContextItem item(name, size, data);
    // Assigns to the found entry, because emplace would leave an existing one unchanged.
    if (found != values.end())
      found->second = std::move(item);
    else
      values.emplace(name, std::move(item));
    return orvNoError;
  });
}

OrvErrorPtr OrvSceneContext::find(const std::string &name, void **buffer, std::uint32_t size, bool exactSize) {
  DroskMutexLock lock(&contextLock.get());
  const OrvGuardSite site{"OrvSceneContext::find", kOrvSceneContextFile, __LINE__};
  // Saved because *buffer is cleared before the search and set again only on success. A caller
  // that allocated the buffer needs its own copy of the pointer to free it after an error.
  void *const given = *buffer;
  OrvErrorPtr result = orvGuardPlain(site, true, [&]() -> OrvErrorPtr {
    const auto found = values.find(name);
    *buffer = nullptr;
    // An absent name is a success with a null buffer, so callers must test the buffer too; getSize
    // and remove report an error instead.
    if (found == values.end()) return orvNoError;
    const OrvContextItem &item = found->second;
    const std::uint32_t stored = item.getSize();
    void *target = given;
    // For a stored size of 4, a buffer of 8 fails with code 105 when exactSize is set; otherwise
    // it passes and its last 4 bytes stay untouched. With a null buffer, size is ignored.
    if (target != nullptr) {
      // A caller's buffer of size 0 is measured like any other, so nothing is
      // ever written past it.
      if (exactSize ? size != stored : size < stored) {
        const std::string head = "Scene context item named '" + name + "': size of caller's buffer (" +
                                 std::to_string(size) + ") ";
        const std::string tail = exactSize ? "does not match size of stored value (" + std::to_string(stored) + ")"
                                           : "not large enough for stored value (" + std::to_string(stored) + ")";
        return OrvError::createFromString(105, site.function, head + tail, kOrvSceneContextFile, __LINE__);
      }
    } else {
      // An empty value still yields a non-null array, which tells it from an absent name.
      target = new unsigned char[stored == 0 ? 1 : stored];
    }
    if (stored > 0) std::memcpy(target, item.getBytes(), stored);
    *buffer = target;
    return orvNoError;
  });
  return result;
}

OrvErrorPtr OrvSceneContext::getSize(const std::string &name, std::uint32_t *size) {
  DroskMutexLock lock(&contextLock.get());
  const OrvGuardSite site{"OrvSceneContext::getSize", kOrvSceneContextFile, __LINE__};
  return orvGuardPlain(site, false, [&]() -> OrvErrorPtr {
    const auto found = values.find(name);
    // On a missing name *size is not written.
    if (found == values.end())
      return OrvError::createFromString(1, site.function, "'" + name + "' was not found.", kOrvSceneContextFile,
                                        __LINE__);
    *size = found->second.getSize();
    return orvNoError;
  });
}

OrvErrorPtr OrvSceneContext::remove(const std::string &name) {
  DroskMutexLock lock(&contextLock.get());
  const OrvGuardSite site{"OrvSceneContext::remove", kOrvSceneContextFile, __LINE__};
  return orvGuardPlain(site, false, [&]() -> OrvErrorPtr {
    if (values.erase(name) == 0)
      return OrvError::createFromString(1, site.function, "'" + name + "' was not found.", kOrvSceneContextFile,
                                        __LINE__);
    return orvNoError;
  });
}

std::ostream &OrvSceneContext::dump(std::ostream &stream) {
  DroskMutexLock lock(&contextLock.get());
  // dumpValue leaves '0' as the fill character, so the caller's fill is saved here and put back at
  // the end.
  const char fill = stream.fill();
  stream << "#Begin " << "OrvSceneContext" << std::endl;
  for (const auto &[name, item] : values) orv_scene_context::dumpValue(stream, item);
  stream << "#End " << std::endl;
  stream.fill(fill);
  return stream;
}
