/*
 * Turns the C interface's results into C++ values: each string or buffer the library hands over is
 * copied or parsed first and then given back through the library's own free functions, and a
 * failed call becomes an exception.
 */
#include "bench_calls.h"

#include <algorithm>
#include <chrono>

#include "korvel_invert.h"

namespace korvel::bench {

void ignore_progress(const char *step, double) { pf_free_string(const_cast<char *>(step)); }

Json call(char *reply) {
  Json parsed = Json::parse(reply);
  pf_free_string(reply);
  return parsed;
}

Json checked(const char *what, const Json &reply) {
  // A reply without an "ok" key counts as failed, since the lookup then falls back to false.
  if (reply.value("ok", false) != true) throw std::runtime_error(std::string(what) + " failed: " + reply.dump());
  return reply;
}

double seconds_of(const std::function<void()> &work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::uint8_t> preview_bytes(std::uint64_t frame, const std::string &edit, std::uint64_t size) {
  std::size_t length = 0;
  std::uint8_t *jpeg = pf_preview(frame, edit.c_str(), size, &length);
  if (!jpeg) {
    char *error = pf_last_error();
    const std::string text = error;
    pf_free_string(error);
    throw std::runtime_error("pf_preview failed: " + text);
  }
  std::vector<std::uint8_t> bytes(jpeg, jpeg + length);
  pf_free_bytes(jpeg, length);
  return bytes;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // After sorting, 4, 1, 3, 2 has n = 4 and gives (2 + 3) / 2 = 2.5; an odd count takes the middle
  // value.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace korvel::bench
