// The layer's objects behind their 32-bit handles: root handles and fetched
// resources, in one process-wide registry. Handles count up from 1 and are
// never 0 or reused while open; a resource closed while another thread
// reads it lives until that read ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "DroskPlatform.h"
#include "KorvelInternet.h"

// What InternetOpenW hands out.
struct InternetRoot {
  std::string agent;
};

// What InternetOpenUrlW hands out: the whole body, fetched when the address
// was opened, and the read position in it.
struct InternetResource {
  explicit InternetResource(std::string bytes) : body(std::move(bytes)) {}
  const std::string body;
  std::mutex lock;
  std::uint64_t position = 0;
};

class InternetRegistry {
 public:
  static InternetRegistry &instance();

  // 0 when the handles ran out.
  template <class T>
  InternetHandle add(std::shared_ptr<T> item) {
    std::lock_guard<std::mutex> guard(lock_);
    for (std::uint32_t tries = 0; tries < 0xFFFFFFFFu; ++tries) {
      const InternetHandle handle = ++next_ == 0 ? ++next_ : next_;
      if (roots_.count(handle) != 0 || resources_.count(handle) != 0) continue;
      table<T>()[handle] = std::move(item);
      return handle;
    }
    return 0;
  }

  // Null for a handle that is not open as a T.
  template <class T>
  std::shared_ptr<T> find(InternetHandle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto &items = table<T>();
    const auto found = items.find(handle);
    return found == items.end() ? nullptr : found->second;
  }

  // Closes a handle of either kind; false when none was open.
  bool remove(InternetHandle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    return roots_.erase(handle) + resources_.erase(handle) != 0;
  }

 private:
  InternetRegistry() = default;
  template <class T>
  std::map<InternetHandle, std::shared_ptr<T>> &table();

  std::mutex lock_;
  InternetHandle next_ = 0;
  std::map<InternetHandle, std::shared_ptr<InternetRoot>> roots_;
  std::map<InternetHandle, std::shared_ptr<InternetResource>> resources_;
};

template <>
inline std::map<InternetHandle, std::shared_ptr<InternetRoot>> &InternetRegistry::table<InternetRoot>() {
  return roots_;
}
template <>
inline std::map<InternetHandle, std::shared_ptr<InternetResource>> &InternetRegistry::table<InternetResource>() {
  return resources_;
}

// A call's outcome as the last system error (0 for success), and its result.
template <class T>
T internetOutcome(std::uint32_t error, T result) {
  drosk_platform::setLastErrorCode(error);
  return result;
}
