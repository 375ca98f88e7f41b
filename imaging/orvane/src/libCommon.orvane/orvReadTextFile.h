// Parameter files and mapping files are read whole, with one read sized from
// the file system, and parsed from memory as the system's text mode gives
// them: a CR before an LF is dropped and the text ends at its first zero
// byte.
#pragma once

#include <string>

enum class OrvTextFileStatus {
  read,
  // The file system gives no size (a missing file included).
  noSize,
  cannotOpen,
  // More characters arrived than the size announced.
  tooLarge,
  // A read error, or no character at all.
  cannotRead,
};

OrvTextFileStatus orvReadTextFile(const std::string &path, std::string &text);
