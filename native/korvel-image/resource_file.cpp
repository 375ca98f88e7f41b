/*
 * Copies the bytes unchanged into a string, zero bytes included; failures pass through.
 */
#include "resource_file.h"

#include <vector>

#include "regular_file.h"

namespace korvel {

std::string read_resource_file(const std::string &path) {
  const std::vector<std::uint8_t> bytes = read_regular_file(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace korvel
