// Whole files mapped read-only. The library's mappings are noted while they
// live, so that a reader done with some of their pages can give them back to
// the system, which reads them again from the file when they are touched:
// memory of any other kind would be wiped by the same call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace korvel {

// A whole file mapped read-only; unmapped when the last reference goes.
class MappedFile {
 public:
  // Maps the whole file open at `fd` (which may be closed afterwards).
  // Throws "<where>: <system error text>".
  static std::shared_ptr<const MappedFile> map(int fd, const std::string &where);

  ~MappedFile();
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t *>(data_), size_}; }

 private:
  MappedFile(const void *data, std::size_t size);
  const void *data_;
  std::size_t size_;
};

// Opens and maps the file. Throws "<path>: <system error text>".
std::shared_ptr<const MappedFile> map_file(const std::filesystem::path &path);

// Whether the `size` bytes at `data` lie inside one live mapping.
bool in_file_mapping(const void *data, std::size_t size);

}  // namespace korvel
