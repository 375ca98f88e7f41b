/*
 * Maps files read-only into shared objects and keeps a mutex-guarded registry of the live address
 * ranges. The constructor enters a mapping and the destructor removes it, and in_file_mapping
 * answers from that registry. map_file gets its descriptor from open_regular_file and closes it
 * whether or not the mapping succeeds.
 */
#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

#include "c_strings.h"
#include "failure.h"
#include "regular_file.h"

namespace korvel {

namespace {

// The live mappings' sizes by first address.
struct Mappings {
  std::mutex lock;
  std::map<std::uintptr_t, std::size_t> sizes;
};

Mappings &mappings() {
  static Mappings all;
  return all;
}

std::uintptr_t address_of(const void *data) { return reinterpret_cast<std::uintptr_t>(data); }

}  // namespace

MappedFile::MappedFile(const void *data, std::size_t size) : data_(data), size_(size) {
  // An empty file has no mapping, because mmap refuses length 0, so nothing is noted here or
  // unmapped later.
  if (size_ == 0) return;
  Mappings &all = mappings();
  std::lock_guard guard(all.lock);
  all.sizes[address_of(data_)] = size_;
}

MappedFile::~MappedFile() {
  if (size_ == 0) return;
  {
    // The entry goes before the unmapping: afterwards another thread could map the same address
    // and have its new entry erased here.
    Mappings &all = mappings();
    std::lock_guard guard(all.lock);
    all.sizes.erase(address_of(data_));
  }
  munmap(const_cast<void *>(data_), size_);
}

std::shared_ptr<const MappedFile> MappedFile::map(int fd, const std::string &where) {
  struct stat st {};
  if (fstat(fd, &st) != 0) throw Failure(where + ": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) throw Failure(where + ": " + std::strerror(EISDIR));
  const auto size = static_cast<std::size_t>(st.st_size);
  void *data = nullptr;
  if (size != 0) {
    data = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) throw Failure(where + ": " + std::strerror(errno));
  }
  return std::shared_ptr<const MappedFile>(new MappedFile(data, size));
}

std::shared_ptr<const MappedFile> map_file(const std::filesystem::path &path) {
  const std::string where = utf8_lossy(path.native());
  const int fd = open_regular_file(path, O_RDONLY);
  try {
    auto mapped = MappedFile::map(fd, where);
    ::close(fd);  // the mapping stays valid without the descriptor
    return mapped;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

bool in_file_mapping(const void *data, std::size_t size) {
  const std::uintptr_t first = address_of(data);
  Mappings &all = mappings();
  std::lock_guard guard(all.lock);
  // upper_bound finds the first mapping that starts past data, so the one before it is the only
  // candidate.
  auto after = all.sizes.upper_bound(first);
  if (after == all.sizes.begin()) return false;
  const auto &[start, length] = *std::prev(after);
  // Subtracting avoids overflow in first + size: with start 1000 and length 32, address 1008
  // leaves 24 bytes, so size 24 fits and 25 does not.
  return first - start <= length && size <= length - (first - start);
}

}  // namespace korvel
