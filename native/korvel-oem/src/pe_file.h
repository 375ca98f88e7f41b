// A library file's bytes, as the reader parses them and the session lays
// them out: either held in memory (an image made in memory, as the tests
// make them) or mapped read-only from the file, as a loader maps a library,
// so that only the pages something reads are ever brought in.
//
// A mapped file must not be cut short while it is in use, as with any
// loaded library: its pages are read from the file when first touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace korvel {

class MappedFile;

class PeFile {
 public:
  explicit PeFile(std::vector<std::uint8_t> bytes);
  ~PeFile();
  PeFile(const PeFile &) = delete;
  PeFile &operator=(const PeFile &) = delete;

  // The file at `path`: a regular file is mapped, anything else (a pipe, a
  // device) read whole. Throws `Failure` with the system's text of the error
  // ("No such file or directory", "Is a directory", ...).
  static std::shared_ptr<const PeFile> open(const std::filesystem::path &path);

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  // Maps `length` bytes of the file from `offset` over the host memory at
  // `at`, private to the caller: stores there change neither the file nor
  // any other mapping of it. `at`, `offset` and `length` are multiples of the
  // page size, the range lies inside the file and the memory at `at` is
  // the caller's own zeroed pages. False for a file held in memory or when
  // the system refuses; the pages then read as zeros again.
  bool map_pages_at(void *at, std::uint64_t offset, std::size_t length) const;

 private:
  PeFile() = default;

  std::vector<std::uint8_t> held_;
  const std::uint8_t *data_ = nullptr;
  std::size_t size_ = 0;
  // Of a mapped file: the read-only mapping and the descriptor that maps
  // its pages elsewhere.
  std::shared_ptr<const MappedFile> mapped_;
  int descriptor_ = -1;
};

}  // namespace korvel
