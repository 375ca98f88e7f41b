/*
 * Builds a header file's path from environment variables, without checking that the file exists.
 */
#include "camera_headers.h"

#include <cstdlib>

namespace korvel::synthetic {

std::filesystem::path camera_header_path(const std::string &package, const std::string &file) {
  // A variable set to an empty string counts as unset.
  if (const char *own = std::getenv("KORVEL_CAMERA_HEADERS"); own && *own)
    return std::filesystem::path(own) / package / file;
  const char *cache = std::getenv("KORVEL_CACHE_DIR");
  return std::filesystem::path(cache && *cache ? cache : "/var/cache/korvel") / "camera-headers" / package / file;
}

}  // namespace korvel::synthetic
