// What the benchmarks of the C interface share: calling it, timing it and
// summing up times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvel::bench {

using Json = nlohmann::json;

// A progress callback that only gives the step text back.
void ignore_progress(const char *step, double);

// A reply of the interface, parsed and released.
Json call(char *reply);

// The reply when it says "ok", else std::runtime_error("<what> failed: <reply>").
Json checked(const char *what, const Json &reply);

double seconds_of(const std::function<void()> &work);

// One pf_preview's JPEG; std::runtime_error("pf_preview failed: <error>")
// when the library fails.
std::vector<std::uint8_t> preview_bytes(std::uint64_t frame, const std::string &edit, std::uint64_t size);

double median(std::vector<double> values);

}  // namespace korvel::bench
