// A file written through a buffer of fixed size. Every failure (creating,
// writing, closing) is thrown as a `Failure` reading "<path>: <system text>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace korvel {

class BufferedFile {
 public:
  // Creates the file or truncates it (permissions 0666 before the umask); a
  // symbolic link in its place is refused ("<path>: Too many levels of
  // symbolic links"), not followed.
  BufferedFile(const std::filesystem::path &path, std::size_t buffer_size);
  // Writes into the open descriptor `fd`, which stays the caller's: close()
  // only flushes, and the caller syncs and closes it. Failures name `name`,
  // the file the bytes are for, which need not be the file's present name.
  BufferedFile(int fd, const std::filesystem::path &name, std::size_t buffer_size);
  ~BufferedFile();  // closes without reporting; call close() to see failures
  BufferedFile(const BufferedFile &) = delete;
  BufferedFile &operator=(const BufferedFile &) = delete;

  void write(const std::uint8_t *bytes, std::size_t size);
  // Writes straight to the file, past the buffer (flush first if needed).
  void write_all(const std::uint8_t *bytes, std::size_t size);
  void flush();
  void close();

 private:
  [[noreturn]] void fail(int error) const;
  std::filesystem::path path_;
  int fd_ = -1;
  bool owned_ = true;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace korvel
