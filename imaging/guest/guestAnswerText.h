// Texts that guest entries answer into a caller's buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "ZnError.h"

// The text written into `out` (`size` bytes, at least 1), cut to fit and
// NUL ended; the bytes written before the NUL.
inline std::uint32_t guestCopyText(const std::string &text, char *out, std::uint32_t size) {
  if (size == 0) return 0;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<std::uint32_t>(n);
}

// "error <code>: <message>" for a toolkit error, without the description's
// header line, which carries the time.
inline std::string guestToolkitErrorText(ZnError &error) {
  const std::string description = error.getDescription();
  const std::size_t cut = description.find('\n');
  return "error " + std::to_string(error.getCode()) + ": " +
         (cut == std::string::npos ? description : description.substr(cut + 1));
}
