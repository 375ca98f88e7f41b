// A raw file as the open reads it: through the one descriptor the road
// opened and checked, a range at a time, never whole. A directory names
// where its values and samples lie, and only those bytes are read, so what
// the open holds is bounded by what the file's directories point at (each
// checked against the file's size first), not by the size a file claims
// or a sparse tail makes it. The file is not mapped: one cut short by
// another process under a mapping would kill the application with a bus
// error where a read only comes back short.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel {

class RawFile {
 public:
  // The file open as `fd` (kept open by its owner while this reads it), of
  // `size` bytes when it was checked; failures name `where`.
  RawFile(int fd, std::uint64_t size, std::string where);

  std::uint64_t size() const { return size_; }
  const std::string &where() const { return where_; }

  // Fills `out` with the bytes from `at` on. Throws `Failure` with
  // "<where>: unexpected end of file" when they lie past the end of the
  // file (as its size was checked, or as it is now, cut short since), and
  // "<where>: <system error text>" when the read fails.
  void read(std::uint64_t at, std::span<std::uint8_t> out) const;
  // The `count` bytes from `at` on, as `read` reads them.
  std::vector<std::uint8_t> bytes(std::uint64_t at, std::uint64_t count) const;

  // The bytes read so far, counted over every call.
  std::uint64_t bytes_read() const { return bytes_read_; }

 private:
  int fd_;
  std::uint64_t size_;
  std::string where_;
  mutable std::uint64_t bytes_read_ = 0;
};

}  // namespace korvel
