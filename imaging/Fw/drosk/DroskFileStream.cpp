/*
 * Opens a file from a specifier and a mode, then passes reads, writes, moves and size queries to
 * file_ and records how each went. Construction checks the mode, then the specifier, then opens,
 * and sets status_ to 0 at its very end. Later calls return -1 once fail has recorded the reason.
 */
#include "DroskFileStream.h"

#include "DroskEnv.h"
#include "DroskStreamSpecifier.h"
#include "DroskTextConversion.h"
#include "systemErrorText.h"

namespace drosk_file_stream {

constexpr const char *kFileStreamUnit = "DroskFileStream";

// The spelling must match exactly: "rb+" passes, while "r+b" and "r" do not.
bool isFileMode(const std::string &mode) {
  for (const char *known : {"rb", "wb", "ab", "rb+", "wb+", "ab+"})
    if (mode == known) return true;
  return false;
}

}  // namespace drosk_file_stream

using drosk_file_stream::kFileStreamUnit;

DroskFileStream::DroskFileStream(const std::u16string &specifier, const std::string &mode) {
  status_ = -1;
  const std::string text = streamSpecifierText(specifier);
  if (!drosk_file_stream::isFileMode(mode)) {
    fail(-1, 26, "The specified access mode, " + mode + ", is invalid", kFileStreamUnit, __LINE__);
    return;
  }
  if (specifier.empty()) {
    fail(-1, 6, "The stream name was an empty string", kFileStreamUnit, __LINE__);
    return;
  }
  std::u16string path = specifier;
  if (streamSpecifierHasPrefix(specifier, "file:")) {
    // Drops the five characters of "file:", so "file:a.tif" opens "a.tif"; a specifier without a
    // prefix is used as it is.
    path = specifier.substr(5);
  } else if (streamSpecifierHasPrefix(specifier, "http:") || streamSpecifierHasPrefix(specifier, "mem:")) {
    fail(-1, 6, "Invalid file specifier, " + text, kFileStreamUnit, __LINE__);
    return;
  }
  // This may be the call that starts the settings and their machine probe.
  const bool opened = DroskEnv::wideFileNames() ? file_.openWide(path, wideFromNarrow(mode))
                                                : file_.open(narrow(path), mode.c_str());
  if (!opened) {
    fail(-1, 22, "Unable to open, " + text + " " + systemErrorDetail(), kFileStreamUnit, __LINE__);
    return;
  }
  status_ = 0;
}

DroskFileStream::~DroskFileStream() = default;

std::int64_t DroskFileStream::read(void *destination, std::int64_t count, void **where) {
  const std::size_t n = file_.read(destination, count > 0 ? static_cast<std::size_t>(count) : 0);
  // A short read is no failure by itself: at the end of the file n is below count, or 0. The
  // indicator decides, and it is cleared so that it does not fail the next read too.
  if (const int indicator = file_.errorIndicator(); indicator != 0) {
    fail(indicator, 23, systemErrorDetail(), kFileStreamUnit, __LINE__);
    file_.clearErrorIndicator();
    return -1;
  }
  *where = destination;
  succeed();
  return static_cast<std::int64_t>(n);
}

std::int64_t DroskFileStream::write(const void *source, std::int64_t count) {
  succeed();
  const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
  // Unlike in read, a short count is enough to fail; -1 is recorded when the indicator gives no
  // code.
  if (file_.write(source, wanted) < wanted) {
    const int indicator = file_.errorIndicator();
    fail(indicator != 0 ? indicator : -1, 24, systemErrorDetail(), kFileStreamUnit, __LINE__);
    file_.clearErrorIndicator();
    return -1;
  }
  return count;
}

std::int32_t DroskFileStream::tell(std::int64_t *position) {
  const std::int64_t at = file_.tell();
  // On failure the caller's position is left untouched.
  if (at < 0) {
    fail(-1, 20, systemErrorDetail(), kFileStreamUnit, __LINE__);
    return -1;
  }
  *position = at;
  succeed();
  return 0;
}

std::int32_t DroskFileStream::setPosition(std::int64_t position) { return seek(position, 0); }

// Positions are moved with all 64 bits, and a failed move is recorded.
std::int32_t DroskFileStream::seek(std::int64_t offset, std::int32_t origin) {
  if (!file_.seek(offset, origin)) {
    fail(-1, 20, systemErrorDetail(), kFileStreamUnit, __LINE__);
    return -1;
  }
  succeed();
  return 0;
}

std::int64_t DroskFileStream::length() {
  // Flushing first lets the size take in bytes that were written but are still buffered.
  if (!file_.flush()) {
    fail(-1, 24, "An error occurred while flushing the stream", kFileStreamUnit, __LINE__);
    return -1;
  }
  const std::int64_t size = file_.size();
  if (size < 0) {
    // Records the platform's last error code, where tell and seek record -1.
    fail(static_cast<std::int32_t>(drosk_platform::lastErrorCode()), 25, systemErrorDetail(), kFileStreamUnit, __LINE__);
    return -1;
  }
  succeed();
  return size;
}
