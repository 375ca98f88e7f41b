/*
 * Gives a path its own debug handler when the scene context names a debug folder and a handler is
 * registered. The stored folder is created level by level, then a folder for the order and inside
 * it one for the scene, both with names cleaned by debugFolderName. Success with a null handler
 * means that debugging is off, so callers have to test the pointer as well as the status.
 */
#include "debugHandlerMethods.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "DroskPlatform.h"
#include "OrvInitImpl.h"
#include "getSceneAndOrderNames.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace debug_handler_methods {

const char *const kDebugHandlerMethodsFile = "orvane/src/libPaths.orvane/debugHandlerMethods";

// The stored folder is a NUL-terminated text of at most this many bytes.
constexpr std::size_t kFolderSize = 1024;

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The stored folder's levels joined with the host's separator, each level
// made once its name is complete. A leading run of two or more separators
// keeps one (a server's share), a single leading separator stays (a root).
std::string makeStoredLevels(const std::string &stored) {
  const std::size_t n = stored.size();
  std::size_t first = 0;
  while (first < n && isSeparator(stored[first])) ++first;
  // "/tmp//dbg/" has one leading separator and starts at 0; "//srv/x" starts at 1, which drops the
  // first of the two.
  std::size_t start = first == n || first <= 1 ? 0 : first - 1;
  std::string path;
  while (start < n) {
    std::size_t end = start + 1;
    while (end < n && !isSeparator(stored[end])) ++end;
    const bool leadingSeparator = isSeparator(stored[start]);
    if (leadingSeparator) path += kSeparator;
    // For "/tmp" start is 0 and end is 4, so three characters are taken from position 1; the
    // separator was already added in the host's form.
    path.append(stored, leadingSeparator ? start + 1 : start, end - start - (leadingSeparator ? 1 : 0));
    drosk_platform::makeDirectory(path);
    path += kSeparator;
    start = end;
    while (start < n && isSeparator(stored[start])) ++start;
  }
  // Ends with a separator when there was any level, so the caller appends the next name directly.
  return path;
}

}  // namespace debug_handler_methods

std::string debugFolderName(const std::string &name) {
  std::string folder;
  bool onlyDots = true;
  for (const char c : name) {
    // The cast keeps bytes above 0x7F from turning negative and counting as control characters.
    // "a/b:c" becomes "a_b_c".
    const bool refused = static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr;
    folder += refused ? '_' : c;
    onlyDots = onlyDots && c == '.';
  }
  // "." and ".." would name the current or the parent folder, so ".." becomes "__". An empty name
  // becomes "_", which keeps the level from vanishing.
  if (onlyDots) folder.assign(name.empty() ? 1 : name.size(), '_');
  return folder;
}

void enableDebugHandler(OrvErrorPtr &error, const std::string &key, const std::string &name,
                        const DroskSmartPtr<OrvScene> &scene, DebugHandler **handler) {
  using debug_handler_methods::kDebugHandlerMethodsFile;
  using debug_handler_methods::kFolderSize;
  const char *const function = "enableDebugHandler";
  error = orvGuard({function, kDebugHandlerMethodsFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(105, function, "Parameter scene is null.", kDebugHandlerMethodsFile, __LINE__);
    if (handler == nullptr)
      return OrvError::create(105, function, "Parameter handler is null.", kDebugHandlerMethodsFile, __LINE__);
    OrvSceneContextPtr context;
    if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError)
      return orvPropagateError(status, function, kDebugHandlerMethodsFile, __LINE__);
    if (!context) return OrvError::create(1, function, "Can't get scene context.", kDebugHandlerMethodsFile, __LINE__);
    // One byte more than the context may fill, always NUL: a stored text of
    // the full size without its NUL still ends inside the buffer.
    char stored[kFolderSize + 1] = {};
    // find gets the address of this pointer, not just the buffer, so it can report through it: a
    // null afterwards is taken as no folder stored.
    void *buffer = stored;
    if (OrvErrorPtr status = context->find(key, &buffer, kFolderSize, false); status != orvNoError)
      return orvPropagateError(status, function, kDebugHandlerMethodsFile, __LINE__);
    bool registered = false;
    std::unique_ptr<DebugHandler> clone;
    if (buffer != nullptr) clone.reset(OrvInitImpl::cloneDebugHandler(&registered));
    if (buffer == nullptr || !registered) {
      // The caller's old handler is deleted, so the pointer must be null or own a heap object on
      // entry.
      delete *handler;
      *handler = nullptr;
      return orvNoError;
    }
    // Registered but not cloned is a real failure, unlike the case above, where no handler was
    // asked for or available.
    if (!clone)
      return OrvError::create(1, function, "Can't clone DebugHandler object.", kDebugHandlerMethodsFile, __LINE__);
    std::string sceneName, orderName;
    getSceneAndOrderNames(scene, sceneName, orderName);
    std::string path = debug_handler_methods::makeStoredLevels(stored);
    path += debugFolderName(orderName);
    drosk_platform::makeDirectory(path);
    path += debug_handler_methods::kSeparator;
    path += debugFolderName(sceneName);
    drosk_platform::makeDirectory(path);
    clone->setLevel(1);
    clone->setDirectory(path);
    clone->setPrefix(name);
    // The old handler goes only once the new one is fully set up; an error return leaves the
    // caller's pointer as it was.
    delete *handler;
    *handler = clone.release();
    return orvNoError;
  });
}
