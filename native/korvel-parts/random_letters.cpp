#include "random_letters.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

namespace korvel {
namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

}  // namespace

std::string random_letters(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      // Without the kernel's source a word need only differ from its
      // neighbours': what is named by it is made exclusively all the same.
      std::random_device device;
      for (std::uint8_t &byte : bytes) byte = static_cast<std::uint8_t>(device());
      break;
    }
  }
  std::string word;
  for (std::uint8_t byte : bytes) word += kAlphabet[byte % kAlphabet.size()];
  return word;
}

bool are_random_letters(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace korvel
