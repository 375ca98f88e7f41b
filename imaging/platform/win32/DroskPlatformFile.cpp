// The parts of the buffered files that the C runtime gives alike on both
// targets; opening, positions and sizes differ per target.
#include <cstdio>

#include "DroskPlatform.h"

namespace drosk_platform {

namespace drosk_platform_file {

std::FILE *asFile(void *file) { return static_cast<std::FILE *>(file); }

}  // namespace drosk_platform_file

using drosk_platform_file::asFile;

File::~File() { close(); }

// Safe to repeat: the pointer is cleared, so the destructor does nothing after an explicit close
// or after `release` has handed the file over.
void File::close() {
  if (file_ != nullptr) std::fclose(asFile(file_));
  file_ = nullptr;
}

// An item size of 1 makes the result a byte count; the file must be open, since `file_` is passed
// on unchecked.
std::size_t File::read(void *destination, std::size_t count) { return std::fread(destination, 1, count, asFile(file_)); }
bool File::readRest(std::string &into, std::size_t limit) {
  char buffer[8192];
  for (std::size_t count; (count = read(buffer, sizeof buffer)) > 0;) {
    into.append(buffer, count);
    // `limit` also counts what `into` held on entry, and is tested after the append: with an empty
    // `into`, a limit of 10000 and a 20000-byte file, the second block brings it to 16384 and the
    // call fails.
    if (into.size() > limit) return false;
  }
  // A count of 0 means either end of file or an error; only the indicator tells them apart, and
  // one left set from earlier also gives false.
  return errorIndicator() == 0;
}
std::size_t File::write(const void *source, std::size_t count) { return std::fwrite(source, 1, count, asFile(file_)); }
int File::errorIndicator() const { return std::ferror(asFile(file_)); }
void File::clearErrorIndicator() { std::clearerr(asFile(file_)); }
bool File::flush() { return std::fflush(asFile(file_)) == 0; }

void writeStandardOutputLine(const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed at once, so the line is not lost in the buffer if the process then ends abnormally.
  std::fflush(stdout);
}

void writeStandardOutput(const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void writeStandardError(const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace drosk_platform
