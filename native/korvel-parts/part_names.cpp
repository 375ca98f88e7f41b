#include "part_names.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>

namespace korvel {
namespace {

constexpr std::string_view kEnding = ".korvel-part";
constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomLength = 12;
// 255 bytes less the dots, the random part and the ending.
constexpr std::size_t kLongestKeptName = 200;

bool random_character(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string part_name(std::string_view final_name) {
  std::array<std::uint8_t, kRandomLength> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      // Without the kernel's source the name need only differ from its
      // neighbours': the file is created exclusively all the same.
      std::random_device device;
      for (std::uint8_t &byte : bytes) byte = static_cast<std::uint8_t>(device());
      break;
    }
  }
  std::string name = ".";
  name += final_name.substr(0, kLongestKeptName);
  name += '.';
  for (std::uint8_t byte : bytes) name += kAlphabet[byte % kAlphabet.size()];
  name += kEnding;
  return name;
}

bool is_part_name(std::string_view name) {
  if (name.size() < 1 + 1 + 1 + kRandomLength + kEnding.size() || name.front() != '.' || !name.ends_with(kEnding))
    return false;
  const std::string_view rest = name.substr(0, name.size() - kEnding.size());
  const std::string_view random = rest.substr(rest.size() - kRandomLength);
  for (char c : random)
    if (!random_character(c)) return false;
  return rest[rest.size() - kRandomLength - 1] == '.';
}

bool is_part_of(std::string_view name, std::string_view final_name) {
  const std::string_view kept = final_name.substr(0, kLongestKeptName);
  return is_part_name(name) && name.size() == 1 + kept.size() + 1 + kRandomLength + kEnding.size() &&
         name.substr(1, kept.size()) == kept;
}

}  // namespace korvel
