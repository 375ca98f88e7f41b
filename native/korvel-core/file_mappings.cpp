/*
 * Keeps a process-wide table of mapped ranges, keyed by start address and guarded by one lock, so
 * threads may note, forget and look up ranges at once.
 */
#include "file_mappings.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

namespace korvel {

namespace {

struct Mappings {
  std::mutex lock;
  std::map<std::uintptr_t, std::size_t> sizes;  // by first address
};

Mappings &mappings() {
  static Mappings all;
  return all;
}

std::uintptr_t address_of(const void *data) { return reinterpret_cast<std::uintptr_t>(data); }

}  // namespace

void note_file_mapping(const void *data, std::size_t size) {
  if (data == nullptr || size == 0) return;
  Mappings &all = mappings();
  std::lock_guard guard(all.lock);
  all.sizes[address_of(data)] = size;
}

void forget_file_mapping(const void *data) {
  Mappings &all = mappings();
  std::lock_guard guard(all.lock);
  all.sizes.erase(address_of(data));
}

bool in_file_mapping(const void *data, std::size_t size) {
  const std::uintptr_t first = address_of(data);
  Mappings &all = mappings();
  std::lock_guard guard(all.lock);
  // The candidate is the last mapping that starts at or before `first`.
  auto after = all.sizes.upper_bound(first);
  if (after == all.sizes.begin()) return false;
  const auto &[start, length] = *std::prev(after);
  // Subtracting avoids an end address that could wrap: 40 bytes into a mapping of 100, a size of
  // 60 fits and 61 does not.
  return first - start <= length && size <= length - (first - start);
}

}  // namespace korvel
